// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// The engine's identity of a name (animation triggers, parameters): a
// 32-bit FNV-1a hash, the same in every run and on every platform.
constexpr std::int32_t NameId(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace Platform
