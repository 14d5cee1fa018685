#pragma once

// Two ways a child could win a level without reading it, counted or caught
// on built levels: the right answer being the longest option, and a picture
// level whose card picture is one of its options.

#include "Scripts/Model/Level.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ContentGuards {

// Above this share of items whose right answer is the longest, tapping the
// longest option beats reading. With three or four options chance is 25-33 %.
constexpr double kMaxLongestShare = 0.40;

// Characters as a reader sees them: UTF-8 code points, not bytes.
std::size_t CodePoints(std::string_view text);

// The right answer (the first option) is longer than every other option.
bool RightAnswerIsLongest(const std::vector<std::string>& options);

// How often the right answer is the longest, over text-selection levels and
// over the questions of questions levels.
struct LongestShare {
    int textLevels = 0;
    int textLongest = 0;
    int questions = 0;
    int questionsLongest = 0;

    void Add(const Level& level);
    int Items() const { return textLevels + questions; }
    int Longest() const { return textLongest + questionsLongest; }
    double Share() const { return Items() == 0 ? 0.0 : static_cast<double>(Longest()) / Items(); }
    bool TooHigh() const { return Share() > kMaxLongestShare; }
    // "12/34 = 35 % (text selection 3/10, questions 9/24)"
    std::string Describe() const;
};

// The problem of an image-selection level whose own picture, shown on its
// card in the level grid, is also one of its options; none otherwise.
std::optional<std::string> CardPictureAmongOptions(const Level& level);

}  // namespace ContentGuards
