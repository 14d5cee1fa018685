/*
 * Turns enum members into text and text into a member by walking the EnumNames tables, where a
 * text must match exactly, including case.
 */
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/LevelType.h"

std::string GameModeName(GameMode mode)
{
    for (auto& [name, member] : Platform::EnumNames<GameMode>::names) {
        if (member == mode) {
            return std::string(name);
        }
    }
    // A value outside the table comes out as its decimal number, such as "7", which
    // GameModeFromName answers with none.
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

std::string LevelTypeName(LevelType type)
{
    for (auto& [name, member] : Platform::EnumNames<LevelType>::names) {
        if (member == type) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<std::int32_t>(type));
}
