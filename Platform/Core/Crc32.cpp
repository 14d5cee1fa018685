// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Crc32.h"

#include <array>

namespace Platform {

namespace {
// Computes a CRC-32 one byte at a time, using a table built at compile time in which each entry
// holds the effect of eight single-bit steps on one byte value.
constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> TABLE = MakeTable();
}  // namespace

std::uint32_t Crc32(std::string_view bytes)
{
    // Empty input gives 0, as the two inversions cancel.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) {
        crc = TABLE[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace Platform
