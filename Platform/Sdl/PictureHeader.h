// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Math.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A picture's natural size read from the start of its file, without
// decoding it: an SVG's width and height (px, pt, pc, mm, cm or in; a
// missing or relative one follows the view box's proportions), else its
// view box; a PNG's header. Nothing when the file says no usable size.
std::optional<Vec2> SvgNaturalSize(std::string_view text);
std::optional<Vec2> PngNaturalSize(std::string_view bytes);
// By the file's extension; reads at most the first 64 KiB.
std::optional<Vec2> PictureNaturalSize(const std::string& file);

}  // namespace Platform
