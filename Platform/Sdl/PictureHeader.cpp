// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/PictureHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#ifdef __EMSCRIPTEN__
#include <locale>
#include <sstream>
#endif

namespace Platform {

namespace {
// Finds a picture's natural size from the first bytes of its file. PictureNaturalSize reads at
// most kHeadBytes and passes them to SvgNaturalSize or PngNaturalSize. The SVG path cuts out the
// opening svg tag, takes values from it with Attribute and turns them into pixels with Length,
// which reads its digits through Number. Input that does not parse ends in nullopt, and no state
// is kept between calls.
constexpr std::size_t kHeadBytes = 64 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of attribute `name` inside the attributes of one tag.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name)
{
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A preceding space is required, so that width is not found inside stroke-width.
        if (at == 0 || !IsSpace(tag[at - 1])) {
            continue;
        }
        std::size_t i = at + name.size();
        while (i < tag.size() && IsSpace(tag[i])) {
            ++i;
        }
        if (i >= tag.size() || tag[i] != '=') {
            continue;
        }
        ++i;
        while (i < tag.size() && IsSpace(tag[i])) {
            ++i;
        }
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
            continue;
        }
        // The value ends at the same kind of quote that opened it; without one the search gives up
        // instead of trying later matches.
        std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        return tag.substr(i + 1, end - i - 1);
    }
    return std::nullopt;
}

// A number at the start of `text`; `text` moves past it.
std::optional<float> Number(std::string_view& text)
{
    // Commas count as separators, so a view box of 0,0 24 24 yields its four numbers in turn.
    while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) {
        text.remove_prefix(1);
    }
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0.0f;
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library has no floating-point from_chars; a
    // stream in the classic locale reads the same numbers.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    in >> value;
    if (in.fail() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // tellg gives -1 once the stream has reached the end, so that case is handled by taking the
    // whole text.
    text.remove_prefix(in.eof() ? text.size() : static_cast<std::size_t>(in.tellg()));
#else
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
#endif
    return value;
}

// A length in pixels at 96 per inch; nothing for a relative or bad one.
std::optional<float> Length(std::string_view text)
{
    auto value = Number(text);
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (!value || *value <= 0.0f) {
        return std::nullopt;
    }
    struct Unit {
        std::string_view name;
        float pixels;
    };
    static constexpr std::array<Unit, 7> units{
        {{"", 1.0f}, {"px", 1.0f}, {"pt", 96.0f / 72.0f}, {"pc", 16.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f}, {"in", 96.0f}}};
    // What is left after the number must equal a unit exactly: 12pt gives 12 * 96 / 72 = 16, while
    // 50% and 2em match nothing.
    for (const Unit& unit : units) {
        if (text == unit.name) {
            return *value * unit.pixels;
        }
    }
    return std::nullopt;
}
}  // namespace

std::optional<Vec2> SvgNaturalSize(std::string_view text)
{
    std::size_t open = text.find("<svg");
    // Skips tags whose names merely begin with svg.
    while (open != std::string_view::npos && open + 4 < text.size() && !IsSpace(text[open + 4]) && text[open + 4] != '>') {
        open = text.find("<svg", open + 4);
    }
    if (open == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view tag = text.substr(open + 4, close - open - 4);
    std::optional<Vec2> box;
    if (auto viewBox = Attribute(tag, "viewBox")) {
        std::string_view rest = *viewBox;
        auto x = Number(rest);
        auto y = Number(rest);
        auto w = Number(rest);
        auto h = Number(rest);
        if (x && y && w && h && *w > 0.0f && *h > 0.0f) {
            box = Vec2{*w, *h};
        }
    }
    auto width = Attribute(tag, "width");
    auto height = Attribute(tag, "height");
    std::optional<float> w = width ? Length(*width) : std::nullopt;
    std::optional<float> h = height ? Length(*height) : std::nullopt;
    if (w && h) {
        return Vec2{*w, *h};
    }
    // With a width of 48 and a view box of 24 by 12, the height is 48 * 12 / 24 = 24.
    if (w && box) {
        return Vec2{*w, *w * box->y / box->x};
    }
    if (h && box) {
        return Vec2{*h * box->x / box->y, *h};
    }
    return box;
}

std::optional<Vec2> PngNaturalSize(std::string_view bytes)
{
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    if (bytes.size() < 24 || bytes.substr(0, 8) != signature || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // Big-endian: the bytes 00 00 01 00 give 256. The cast stops bytes of 0x80 and up from
            // being sign-extended.
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    std::uint32_t w = word(16);
    std::uint32_t h = word(20);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) {
        return std::nullopt;
    }
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

std::optional<Vec2> PictureNaturalSize(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string head(kHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cut to what was really read, so the parsers do not see the zero filling after a short file.
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::string lower = file.substr(file.size() >= 4 ? file.size() - 4 : 0);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Any other extension takes the PNG path, where the signature decides.
    return lower == ".svg" ? SvgNaturalSize(head) : PngNaturalSize(head);
}

}  // namespace Platform
