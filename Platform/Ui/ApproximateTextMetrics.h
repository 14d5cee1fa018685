// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/TextMetrics.h"

#include <string_view>

namespace Platform {

// Metrics without any font: every character half as wide as the pixel
// size, lines 1.25 times as high. The headless screen uses them.
class ApproximateTextMetrics final : public TextMetrics {
public:
    float Width(const TextStyle& style, std::string_view text) override;
    float LineHeight(const TextStyle& style) override;
};

}  // namespace Platform
