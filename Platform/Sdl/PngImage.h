// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The pixels of a picture file (screenshots read back by tests and tools).
class PngImage {
public:
    static std::optional<PngImage> Load(const std::string& file);

    int Width() const { return width; }
    int Height() const { return height; }
    // Components from 0 to 1; transparent black outside the picture.
    Color At(int x, int y) const;

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row
};

}  // namespace Platform
