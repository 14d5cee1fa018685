// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A content collection. The numbers are saved (play history, readers
// files), so a new collection takes a new number.
enum class GameMode : std::int32_t { BasicPrimer = 0, Animals = 1, Countries = 2, Bible = 3, FirstSteps = 4 };

template <>
struct Platform::EnumNames<GameMode> {
    // In the order the parents' pages list the collections: the first steps first.
    static constexpr std::array<std::pair<std::string_view, GameMode>, 5> names{{{"FirstSteps", GameMode::FirstSteps},
                                                                                 {"BasicPrimer", GameMode::BasicPrimer},
                                                                                 {"Animals", GameMode::Animals},
                                                                                 {"Countries", GameMode::Countries},
                                                                                 {"Bible", GameMode::Bible}}};
};

std::string GameModeName(GameMode mode);
std::optional<GameMode> GameModeFromName(std::string_view name);
// The collection of a saved number, or none for a number no collection has.
std::optional<GameMode> GameModeFromNumber(long long number);
