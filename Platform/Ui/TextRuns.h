// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

enum class TextDirection { LeftToRight, RightToLeft };

// A stretch of one line of UTF-8 text that is shaped in one go: one
// direction and one script (a four-letter ISO 15924 tag for the shaper).
struct TextRun {
    std::size_t begin = 0;  // bytes into the line
    std::size_t end = 0;
    TextDirection direction = TextDirection::LeftToRight;
    std::string_view script = "Zzzz";  // unknown: the shaper guesses
    bool emoji = false;                 // pictographs, kept whole for a colour face
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits a line into runs and puts them in drawing order. The rules are
// the simple part of bidirectional text, enough for names and short
// lines in any one script with some Latin or digits mixed in:
// - letters of the Hebrew and Arabic blocks are strong right-to-left, other
//   letters strong left-to-right; digits always read left to right;
// - spaces and punctuation between two runs of one direction join them, and
//   otherwise take the line's direction (that of its first strong letter);
// - combining marks, joiners and variation selectors stay with what they follow.
// Not handled: explicit embedding and isolate controls, mirrored brackets,
// and numbers' separators (a "3.5" inside Arabic text is three runs).
class TextRuns {
public:
    TextRuns() = delete;

    // In logical order (as stored); adjacent runs differ in direction,
    // script or emoji. An empty text has no run.
    static std::vector<TextRun> Split(std::string_view line);
    // The direction of the first strong letter; left to right without one.
    static TextDirection BaseDirection(std::string_view line);
    // The runs' indices from left to right as drawn on a line of direction `base`.
    static std::vector<std::size_t> VisualOrder(const std::vector<TextRun>& runs, TextDirection base);

    // True for what belongs to the character before it (combining marks,
    // joiners, variation selectors, skin tones): never drawn apart from it.
    static bool JoinsPrevious(char32_t c);
    // The code point at `offset` and its byte length (U+FFFD, 1 for a bad byte).
    static char32_t Decode(std::string_view text, std::size_t offset, std::size_t& length);
};

}  // namespace Platform
