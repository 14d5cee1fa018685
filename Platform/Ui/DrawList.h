// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Math.h"
#include "Platform/Ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

enum class FontStyle { Normal, Bold };
enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// A font at one pixel size.
struct TextStyle {
    std::string font;  // the family, "Andika" by default
    int pixelSize = 0;
    FontStyle style = FontStyle::Normal;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The lines of one label laid out at one pixel size. Every change of the
// lines, size or style makes a new block with a new id, which is what the
// drawing layer caches the rendered text by.
struct TextBlock {
    std::uint64_t id = 0;
    TextStyle style;
    std::vector<std::string> lines;
    std::vector<float> lineWidths;  // pixels
    float lineHeight = 0.0f;        // pixels from one line to the next
    float width = 0.0f;             // the widest line
    float height = 0.0f;            // lines times line height
    HorizontalAlignment alignment = HorizontalAlignment::Left;
};

// One thing to draw, in window pixels (y down). Pictures, text and rounded
// fills are rasterised at `rasterWidth` x `rasterHeight` (the size they have
// at the canvas's scale) and stretched to `rect` when an object is scaled.
struct DrawCommand {
    enum class Kind { Fill, Picture, Text };
    Kind kind = Kind::Fill;
    Rect rect;
    Rect clip;
    Color color;
    std::string picture;  // the file of a picture
    int rasterWidth = 0;
    int rasterHeight = 0;
    std::shared_ptr<const TextBlock> text;
    std::uint64_t owner = 0;  // the label a text belongs to
    float cornerRadius = 0.0f;  // a fill's rounded corners, in raster pixels
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

using DrawList = std::vector<DrawCommand>;

}  // namespace Platform
