// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// The CRC-32 of ISO 3309 / ITU-T V.42 (the one of zip and PNG): polynomial
// 0xEDB88320 reflected, starting from and finished with all bits set.
// Crc32("123456789") is 0xCBF43926.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace Platform
