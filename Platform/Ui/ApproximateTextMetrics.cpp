// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ApproximateTextMetrics.h"

namespace Platform {

// Estimates text size from the pixel size alone, so font and style change nothing and repeated
// calls agree.
float ApproximateTextMetrics::Width(const TextStyle& style, std::string_view text)
{
    std::size_t characters = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes are skipped: "é" is two bytes but counts once.
        if ((c & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return static_cast<float>(characters) * static_cast<float>(style.pixelSize) * 0.5f;
}

float ApproximateTextMetrics::LineHeight(const TextStyle& style) { return static_cast<float>(style.pixelSize) * 1.25f; }

}  // namespace Platform
