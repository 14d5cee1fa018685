// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Ui/DrawList.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class TextMetrics;

// Line breaking and blocks of text for labels.
class TextLayout {
public:
    // Breaks `text` at its line ends and, when `maxWidth` (pixels) is not
    // negative, between words so that no line is wider; a word longer than
    // a line is broken between its characters.
    static std::vector<std::string> BreakLines(std::string_view text, const TextStyle& style, float maxWidth,
                                               TextMetrics& metrics);
    // A new block (with a new id) of the lines of `text`.
    static std::shared_ptr<TextBlock> Make(std::string_view text, const TextStyle& style, float maxWidth,
                                           float lineSpacing, HorizontalAlignment alignment, TextMetrics& metrics);
    // The byte length of the first `count` characters of a UTF-8 text.
    static std::size_t BytesOfCharacters(std::string_view text, std::size_t count);
    static std::size_t CharacterCount(std::string_view text);

    // Where each byte of each laid-out line came from in `text`: for line i,
    // entry k is the byte offset in `text` of the line's byte k, and the last
    // entry is where the line ends. Breaking drops and merges spaces, so a
    // line is not simply a slice of the text.
    static std::vector<std::vector<std::size_t>> SourceOffsets(std::string_view text,
                                                               const std::vector<std::string>& lines);
    // Pixels from a block's left edge to where `line` of it starts, by its alignment.
    static float LineStart(const TextBlock& block, std::size_t line);
};

}  // namespace Platform
