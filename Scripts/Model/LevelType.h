/*
 * Defines the kinds of level and the table of their texts for LevelTypeName, which Level uses in
 * its log messages.
 */
#pragma once

#include "Platform/Core/FieldDeclarations.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The kind of a level.
enum class LevelType : std::int32_t { ImageSelection = 0, TextSelection = 1, Questions = 2 };

// ReaderProgress::Compute uses the enum's numbers as indexes into its array of three kinds, so
// they must stay 0, 1 and 2.
template <>
struct Platform::EnumNames<LevelType> {
    static constexpr std::array<std::pair<std::string_view, LevelType>, 3> names{
        {{"ImageSelection", LevelType::ImageSelection}, {"TextSelection", LevelType::TextSelection}, {"Questions", LevelType::Questions}}};
};

std::string LevelTypeName(LevelType type);
