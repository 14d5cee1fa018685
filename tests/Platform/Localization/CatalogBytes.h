// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Testing {

// Writes a 32-bit word into compiled catalog bytes.
inline void PutWord(std::string& bytes, std::size_t offset, std::uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xff);
    }
}

// A compiled catalog laid out as msgfmt does: the header, the tables of
// originals and translations, then the NUL-terminated strings. An original
// "key\x04text" has a context.
inline std::string CatalogBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false)
{
    auto count = static_cast<std::uint32_t>(entries.size());
    std::uint32_t originals = 28;
    std::uint32_t translations = originals + 8 * count;
    std::string bytes(translations + 8 * count, '\0');
    PutWord(bytes, 0, 0x950412de, bigEndian);
    PutWord(bytes, 4, 0, bigEndian);
    PutWord(bytes, 8, count, bigEndian);
    PutWord(bytes, 12, originals, bigEndian);
    PutWord(bytes, 16, translations, bigEndian);
    PutWord(bytes, 20, 0, bigEndian);
    PutWord(bytes, 24, static_cast<std::uint32_t>(bytes.size()), bigEndian);
    auto append = [&](std::uint32_t table, std::size_t index, const std::string& text) {
        PutWord(bytes, table + 8 * index, static_cast<std::uint32_t>(text.size()), bigEndian);
        PutWord(bytes, table + 8 * index + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
        bytes += text;
        bytes += '\0';
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        append(originals, i, entries[i].first);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        append(translations, i, entries[i].second);
    }
    return bytes;
}

}  // namespace Testing
