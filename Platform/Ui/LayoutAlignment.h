// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/TypeRegistry.h"

#include <array>
#include <string_view>
#include <utility>

namespace Platform {

// Where a block of children sits inside a layout's free space.
enum class LayoutAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// The fractions (0 left / bottom, 1 right / top) of an alignment.
inline float AlignmentX(LayoutAlignment alignment) { return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f; }
inline float AlignmentY(LayoutAlignment alignment) { return 1.0f - static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f; }

// Space left free inside a layout's rectangle, in layout units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    static void Describe(FieldList<Padding>& fields)
    {
        fields.Field("left", &Padding::left).Field("right", &Padding::right).Field("top", &Padding::top).Field("bottom", &Padding::bottom);
    }
};

template <>
struct EnumNames<LayoutAlignment> {
    static constexpr std::array<std::pair<std::string_view, LayoutAlignment>, 9> names{{
        {"UpperLeft", LayoutAlignment::UpperLeft},
        {"UpperCenter", LayoutAlignment::UpperCenter},
        {"UpperRight", LayoutAlignment::UpperRight},
        {"MiddleLeft", LayoutAlignment::MiddleLeft},
        {"MiddleCenter", LayoutAlignment::MiddleCenter},
        {"MiddleRight", LayoutAlignment::MiddleRight},
        {"LowerLeft", LayoutAlignment::LowerLeft},
        {"LowerCenter", LayoutAlignment::LowerCenter},
        {"LowerRight", LayoutAlignment::LowerRight},
    }};
};

}  // namespace Platform
