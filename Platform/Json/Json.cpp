// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Json/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace Platform {

namespace {
// The length of the longest prefix of `text` of at most `limit` bytes that
// does not end inside a UTF-8 sequence.
std::size_t CharacterBoundary(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return end;
}

std::string Cut(std::string_view head, std::size_t limit, std::size_t wholeLength)
{
    if (wholeLength <= limit) {
        return std::string(head);
    }
    return fmt::format("{}... ({} bytes in all)", head.substr(0, CharacterBoundary(head, limit)), wholeLength);
}

// Keeps the first bytes a serialiser writes and counts the rest.
class ExcerptOutput : public nlohmann::detail::output_adapter_protocol<char> {
public:
    explicit ExcerptOutput(std::size_t keep) : keep(keep) {}
    void write_character(char c) override
    {
        if (head.size() < keep) {
            head.push_back(c);
        }
        ++length;
    }
    void write_characters(const char* s, std::size_t count) override
    {
        if (head.size() < keep) {
            head.append(s, std::min(count, keep - head.size()));
        }
        length += count;
    }
    std::string head;
    std::size_t length = 0;

private:
    std::size_t keep;
};

// The deepest nesting of arrays and objects in a JSON text, scanning no
// further than the first point past `limit`; strings are skipped.
struct DepthScan {
    std::size_t deepest = 0;
    std::size_t at = 0;  // where the limit was passed
};
DepthScan ScanDepth(std::string_view text, std::size_t limit)
{
    DepthScan scan;
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > scan.deepest) {
                scan.deepest = depth;
                if (depth > limit) {
                    scan.at = i;
                    return scan;
                }
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return scan;
}
}  // namespace

std::string JsonValueText(const Json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return JsonCompactText(value);
}

std::optional<std::string> JsonMemberText(const Json& object, const std::string& key)
{
    if (!JsonHasMember(object, key)) {
        return std::nullopt;
    }
    return JsonValueText(object.at(key));
}

bool JsonHasMember(const Json& value, const std::string& key)
{
    return value.is_object() && value.contains(key);
}

std::optional<long long> JsonValueInteger(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<long long>();
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        if (std::isfinite(real) && std::trunc(real) == real && std::fabs(real) < 9.0e15) {
            return static_cast<long long>(real);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        long long result = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        if (begin != end && *begin == '+') {
            ++begin;
        }
        auto [ptr, ec] = std::from_chars(begin, end, result);
        if (ec == std::errc() && ptr == end && begin != end) {
            return result;
        }
    }
    return std::nullopt;
}

std::string JsonCompactText(const Json& value)
{
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string TextExcerpt(std::string_view text, std::size_t limit) { return Cut(text, limit, text.size()); }

std::string JsonExcerpt(const Json& value, std::size_t limit)
{
    auto output = std::make_shared<ExcerptOutput>(limit + 4);
    nlohmann::detail::serializer<Json> serializer(output, ' ', Json::error_handler_t::replace);
    serializer.dump(value, false, false, 0);
    return Cut(output->head, limit, output->length);
}

std::optional<Json> JsonParse(std::string_view text, std::string* error, JsonLimits limits)
{
    auto refuse = [&](std::string reason) -> std::optional<Json> {
        if (error) {
            *error = std::move(reason);
        }
        return std::nullopt;
    };
    if (text.size() > limits.bytes) {
        return refuse(fmt::format("the text is {} bytes long, more than the {} a JSON text may have", text.size(), limits.bytes));
    }
    // The parser takes a NUL byte for the end of the text and would accept
    // "[]\0<anything>" as [], dropping the rest unseen; JSON has no raw NUL.
    if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return refuse(fmt::format("the text holds a NUL byte (at byte {} of {})", nul, text.size()));
    }
    if (DepthScan scan = ScanDepth(text, limits.depth); scan.deepest > limits.depth) {
        return refuse(fmt::format("arrays and objects nest deeper than {} levels (at byte {} of {})", limits.depth, scan.at,
                                  text.size()));
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& failure) {
        // "[json.exception.parse_error.101] parse error at line 1, ...": the
        // reason without the library's tag. The parser quotes what it last
        // read, which may be a whole long string.
        std::string_view what = failure.what();
        if (std::size_t tag = what.find("] "); what.starts_with("[json.exception.") && tag != std::string_view::npos) {
            what.remove_prefix(tag + 2);
        }
        return refuse(TextExcerpt(what, 200));
    }
}

namespace {
bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void SkipSpace(std::string_view text, std::size_t& at)
{
    while (at < text.size() && IsJsonSpace(text[at])) {
        ++at;
    }
}

// Moves `at` from an opening quote to just past its closing one; false when the text ends first.
bool SkipString(std::string_view text, std::size_t& at)
{
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            ++at;
            return true;
        }
    }
    return false;
}

// Moves `at` from the start of a value to just past it, counting brackets
// and skipping strings without looking inside; false when the text ends first.
bool SkipValue(std::string_view text, std::size_t& at)
{
    if (at >= text.size()) {
        return false;
    }
    if (text[at] == '"') {
        return SkipString(text, at);
    }
    std::size_t depth = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '"') {
            if (!SkipString(text, at)) {
                return false;
            }
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) {
                return true;  // the end of the object the value is in
            }
            if (--depth == 0) {
                ++at;
                return true;
            }
        } else if (c == ',' && depth == 0) {
            return true;
        }
        ++at;
    }
    return depth == 0;
}
}  // namespace

std::optional<Json> JsonParseMembers(std::string_view text, std::vector<std::string>& skipped, std::string* error, JsonLimits limits)
{
    std::string whole;
    if (auto parsed = JsonParse(text, &whole, limits)) {
        return parsed;
    }
    auto refuse = [&]() -> std::optional<Json> {
        if (error) {
            *error = whole;
        }
        return std::nullopt;
    };
    if (text.size() > limits.bytes || text.find('\0') != std::string_view::npos) {
        return refuse();
    }
    JsonLimits inner = limits;
    inner.depth = limits.depth > 0 ? limits.depth - 1 : 0;
    Json object = Json::object();
    std::size_t at = 0;
    SkipSpace(text, at);
    if (at >= text.size() || text[at] != '{') {
        return refuse();
    }
    ++at;
    SkipSpace(text, at);
    if (at < text.size() && text[at] == '}') {
        return refuse();  // an empty object reads whole: the fault is after it
    }
    for (;;) {
        SkipSpace(text, at);
        std::size_t keyStart = at;
        if (at >= text.size() || text[at] != '"' || !SkipString(text, at)) {
            return refuse();
        }
        auto key = JsonParse(text.substr(keyStart, at - keyStart));
        if (!key || !key->is_string()) {
            return refuse();
        }
        SkipSpace(text, at);
        if (at >= text.size() || text[at] != ':') {
            return refuse();
        }
        ++at;
        SkipSpace(text, at);
        std::size_t valueStart = at;
        if (!SkipValue(text, at) || at == valueStart) {
            return refuse();
        }
        if (auto value = JsonParse(text.substr(valueStart, at - valueStart), nullptr, inner)) {
            object[key->get<std::string>()] = std::move(*value);
        } else {
            skipped.push_back(key->get<std::string>());
        }
        SkipSpace(text, at);
        if (at < text.size() && text[at] == ',') {
            ++at;
            continue;
        }
        if (at < text.size() && text[at] == '}') {
            ++at;
            SkipSpace(text, at);
            if (at != text.size()) {
                return refuse();
            }
            break;
        }
        return refuse();
    }
    if (skipped.empty()) {
        return refuse();  // every member read, yet the whole did not: it is not one object
    }
    return object;
}

}  // namespace Platform
