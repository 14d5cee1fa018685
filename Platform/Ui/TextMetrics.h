// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/DrawList.h"

#include <string_view>

namespace Platform {

// Measures text for line breaking, alignment and carets.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Pixels from the start of `text` to its end (UTF-8).
    virtual float Width(const TextStyle& style, std::string_view text) = 0;
    // Pixels from one line's baseline to the next.
    virtual float LineHeight(const TextStyle& style) = 0;
};

}  // namespace Platform
