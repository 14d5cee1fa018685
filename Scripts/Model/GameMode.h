/*
 * Defines the collections and the table that GameModeName and GameModeFromName search.
 */
#pragma once

#include "Platform/Core/FieldDeclarations.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// A content collection.
enum class GameMode : std::int32_t { BasicPrimer = 0, Animals = 1, Countries = 2, Bible = 3 };

// User writes these texts as the keys of saved progress, so renaming one makes entries saved under
// the old text unreadable.
template <>
struct Platform::EnumNames<GameMode> {
    static constexpr std::array<std::pair<std::string_view, GameMode>, 4> names{
        {{"BasicPrimer", GameMode::BasicPrimer}, {"Animals", GameMode::Animals}, {"Countries", GameMode::Countries}, {"Bible", GameMode::Bible}}};
};

std::string GameModeName(GameMode mode);
std::optional<GameMode> GameModeFromName(std::string_view name);
