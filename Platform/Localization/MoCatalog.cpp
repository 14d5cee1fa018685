// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/MoCatalog.h"

#include "Platform/Core/Log.h"
#include "Platform/Json/Json.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace Platform {

namespace {
constexpr std::uint32_t CatalogMagic = 0x950412de;
// magic, revision, count, originals table, translations table, hash size, hash table.
constexpr std::size_t HeaderSize = 7 * 4;
constexpr char ContextSeparator = '\x04';
// A damaged catalog can repeat one key in every entry: name the first few.
constexpr int DuplicatesNamed = 3;
constexpr std::size_t KeyShown = 80;

// Reads the 32-bit word at `offset`; the caller has checked that it fits.
std::uint32_t WordAt(std::string_view bytes, std::size_t offset, bool bigEndian)
{
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]));
        word |= bigEndian ? byte << (8 * (3 - i)) : byte << (8 * i);
    }
    return word;
}

// A string of the file given by its length and offset: it must end inside the
// file with the NUL that every compiled string carries.
std::optional<std::string_view> StringAt(std::string_view bytes, std::uint32_t length, std::uint32_t offset)
{
    std::uint64_t end = std::uint64_t{offset} + length;
    if (end >= bytes.size() || bytes[static_cast<std::size_t>(end)] != '\0') {
        return std::nullopt;
    }
    return bytes.substr(offset, length);
}

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }
}  // namespace

std::optional<MoCatalog> MoCatalog::Parse(std::string_view bytes, std::string_view source)
{
    auto refuse = [&](std::string_view reason) {
        Log::Error(fmt::format("Localization: cannot read the catalog {}: {}", source, reason));
        return std::nullopt;
    };
    if (bytes.size() < HeaderSize) {
        return refuse("it is too short for a catalog header");
    }
    bool bigEndian = false;
    if (WordAt(bytes, 0, false) != CatalogMagic) {
        bigEndian = true;
        if (WordAt(bytes, 0, true) != CatalogMagic) {
            return refuse("it is not a compiled catalog (wrong magic number)");
        }
    }
    std::uint32_t revision = WordAt(bytes, 4, bigEndian);
    if ((revision >> 16) > 1) {
        return refuse(fmt::format("its format revision {}.{} is unknown", revision >> 16, revision & 0xffff));
    }
    std::uint32_t count = WordAt(bytes, 8, bigEndian);
    std::uint32_t originals = WordAt(bytes, 12, bigEndian);
    std::uint32_t translations = WordAt(bytes, 16, bigEndian);
    for (std::uint32_t table : {originals, translations}) {
        if (std::uint64_t{table} + std::uint64_t{count} * 8 > bytes.size()) {
            return refuse(fmt::format("its table of {} entries runs past the end of the file", count));
        }
    }

    auto entry = [&](std::uint32_t table, std::uint32_t i) {
        std::size_t at = table + std::size_t{i} * 8;
        return StringAt(bytes, WordAt(bytes, at, bigEndian), WordAt(bytes, at + 4, bigEndian));
    };
    // Every string of a sound catalog has its own bytes, so together they fit
    // in the file; entries that share bytes could make one small file fill
    // the memory many times over. All is checked before anything is kept.
    std::uint64_t stringBytes = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto original = entry(originals, i);
        auto translation = entry(translations, i);
        if (!original || !translation) {
            return refuse(fmt::format("entry {} points outside the file", i));
        }
        stringBytes += original->size() + translation->size();
        if (stringBytes > bytes.size()) {
            return refuse(fmt::format("its entries share bytes (from entry {} on, more text than the file's {} bytes)", i,
                                      bytes.size()));
        }
    }

    MoCatalog catalog;
    std::uint32_t duplicates = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original = *entry(originals, i);
        std::string_view translation = *entry(translations, i);
        if (original.empty()) {
            continue;  // the catalog's own header
        }
        // "context\x04msgid\0plural": the context is the term key; an entry
        // without one is keyed by its msgid. Plural entries keep the first form.
        std::size_t separator = original.find(ContextSeparator);
        std::string_view key = separator == std::string_view::npos ? UpToNul(original) : original.substr(0, separator);
        std::string_view text = UpToNul(translation);
        if (text.empty()) {
            continue;  // untranslated: the lookup falls back as if it were absent
        }
        if (catalog.texts.find(key) == catalog.texts.end()) {
            catalog.texts.emplace(std::string(key), std::string(text));
        } else if (++duplicates <= DuplicatesNamed) {
            Log::Error(fmt::format("Localization: the catalog {} holds the term key \"{}\" twice; the first is kept", source,
                                   TextExcerpt(key, KeyShown)));
        }
    }
    if (duplicates > DuplicatesNamed) {
        Log::Error(fmt::format("Localization: the catalog {} repeats {} more term keys; the first of each is kept", source,
                               duplicates - DuplicatesNamed));
    }
    return catalog;
}

std::optional<MoCatalog> MoCatalog::Load(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        Log::Error(fmt::format("Localization: cannot open the catalog {}", file.string()));
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        Log::Error(fmt::format("Localization: cannot read the catalog {}", file.string()));
        return std::nullopt;
    }
    return Parse(bytes, file.string());
}

const std::string* MoCatalog::Find(std::string_view key) const
{
    auto found = texts.find(key);
    return found == texts.end() ? nullptr : &found->second;
}

}  // namespace Platform
