// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/GameMode.h"

// Converts collections to and from names and saved numbers by searching one shared table, so a
// value without a row there has no name.
std::string GameModeName(GameMode mode)
{
    for (auto& [name, member] : Platform::EnumNames<GameMode>::names) {
        if (member == mode) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<std::int32_t>(mode));
}

std::optional<GameMode> GameModeFromName(std::string_view name)
{
    for (auto& [known, member] : Platform::EnumNames<GameMode>::names) {
        if (known == name) {
            return member;
        }
    }
    return std::nullopt;
}

std::optional<GameMode> GameModeFromNumber(long long number)
{
    for (auto& [known, member] : Platform::EnumNames<GameMode>::names) {
        // The member is widened rather than the number narrowed: 4294967296 cut to 32 bits would
        // pass for 0.
        if (static_cast<long long>(member) == number) {
            return member;
        }
    }
    return std::nullopt;
}
