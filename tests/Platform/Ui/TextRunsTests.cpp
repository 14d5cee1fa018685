// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/TextRuns.h"

#include <gtest/gtest.h>

#include <string>

using namespace Platform;

namespace {

// Runs written as "<dir> <script>[ emoji]|<text>", joined by "][" in the
// order asked for, so that a table row reads like the line it draws.
std::string Describe(std::string_view line, const std::vector<TextRun>& runs, const std::vector<std::size_t>& order)
{
    std::string out;
    for (std::size_t index : order) {
        const TextRun& run = runs[index];
        out += "[";
        out += run.direction == TextDirection::LeftToRight ? "L " : "R ";
        out += run.script;
        out += run.emoji ? " emoji" : "";
        out += "|";
        out += line.substr(run.begin, run.end - run.begin);
        out += "]";
    }
    return out;
}

std::vector<std::size_t> Logical(std::size_t count)
{
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    return order;
}

struct RunCase {
    const char* line;
    TextDirection base;
    const char* logical;  // Split's runs as stored
    const char* visual;   // the same runs from left to right
};

class TextRunsTable : public testing::TestWithParam<RunCase> {};

TEST_P(TextRunsTable, SplitsByDirectionAndScriptAndOrdersForDrawing)
{
    const RunCase& c = GetParam();
    std::vector<TextRun> runs = TextRuns::Split(c.line);
    EXPECT_EQ(TextRuns::BaseDirection(c.line), c.base);
    EXPECT_EQ(Describe(c.line, runs, Logical(runs.size())), c.logical);
    EXPECT_EQ(Describe(c.line, runs, TextRuns::VisualOrder(runs, c.base)), c.visual);
    // The runs cover the line without gaps or overlaps.
    std::size_t next = 0;
    for (const TextRun& run : runs) {
        EXPECT_EQ(run.begin, next);
        EXPECT_LT(run.begin, run.end);
        next = run.end;
    }
    EXPECT_EQ(next, std::string_view(c.line).size());
}

const auto L = TextDirection::LeftToRight;
const auto R = TextDirection::RightToLeft;

INSTANTIATE_TEST_SUITE_P(
    Lines, TextRunsTable,
    testing::Values(
        RunCase{"", L, "", ""},
        RunCase{"Leo 12!", L, "[L Latn|Leo 12!]", "[L Latn|Leo 12!]"},
        RunCase{"Zoë Ñu", L, "[L Latn|Zoë Ñu]", "[L Latn|Zoë Ñu]"},
        // A name in Hebrew: one right to left run, spaces included.
        RunCase{"דוד כהן", R, "[R Hebr|דוד כהן]", "[R Hebr|דוד כהן]"},
        // Arabic harakat stay inside their word.
        RunCase{"سَارة", R, "[R Arab|سَارة]", "[R Arab|سَارة]"},
        // Arabic inside a Latin line: the Arabic run sits in place, the
        // spaces around it stay left to right.
        RunCase{"Leo سارة Mia", L, "[L Latn|Leo ][R Arab|سارة][L Latn| Mia]", "[L Latn|Leo ][R Arab|سارة][L Latn| Mia]"},
        // Two Arabic words around a Latin one in an Arabic line: the line is
        // drawn from the right, so the first word ends up rightmost.
        RunCase{"سارة Leo علي", R, "[R Arab|سارة ][L Latn|Leo][R Arab| علي]", "[R Arab| علي][L Latn|Leo][R Arab|سارة ]"},
        // Numbers in right to left text still read left to right.
        RunCase{"علي 42", R, "[R Arab|علي ][L Zyyy|42]", "[L Zyyy|42][R Arab|علي ]"},
        RunCase{"علي ٤٢", R, "[R Arab|علي ][L Zyyy|٤٢]", "[L Zyyy|٤٢][R Arab|علي ]"},
        // Pictographs are their own runs (a colour face may draw them); a
        // family joined with zero-width joiners and a skin tone stay whole.
        RunCase{"Mia 🐱", L, "[L Latn|Mia ][L Zyyy emoji|🐱]", "[L Latn|Mia ][L Zyyy emoji|🐱]"},
        RunCase{"👨‍👩‍👧 Ann👋🏽", L, "[L Zyyy emoji|👨‍👩‍👧][L Latn| Ann][L Zyyy emoji|👋🏽]",
                "[L Zyyy emoji|👨‍👩‍👧][L Latn| Ann][L Zyyy emoji|👋🏽]"},
        RunCase{"🐱 سارة", R, "[R Zyyy emoji|🐱][R Arab| سارة]", "[R Arab| سارة][R Zyyy emoji|🐱]"},
        // A line without any letter is left to right.
        RunCase{"🐱🐶", L, "[L Zyyy emoji|🐱🐶]", "[L Zyyy emoji|🐱🐶]"},
        RunCase{"Ива Петрова", L, "[L Cyrl|Ива Петрова]", "[L Cyrl|Ива Петрова]"},
        // Neutrals between two directions take the line's: here the
        // space and the dash belong to the Latin line, not to the Hebrew word.
        RunCase{"Ann - דוד", L, "[L Latn|Ann - ][R Hebr|דוד]", "[L Latn|Ann - ][R Hebr|דוד]"},
        // A bad byte is one neutral character, not the end of the line.
        RunCase{"A\xff B", L, "[L Latn|A\xff B]", "[L Latn|A\xff B]"}));

TEST(TextRuns, DecodesEveryLengthAndRejectsBrokenSequences)
{
    struct {
        std::string text;
        char32_t code;
        std::size_t length;
    } cases[] = {
        {"A", U'A', 1},       {"é", U'é', 2},       {"ש", U'ש', 2},       {"€", U'€', 3},
        {"🐱", U'🐱', 4},     {"\xc3", 0xFFFD, 1},  {"\xe2\x82", 0xFFFD, 1}, {"\xc0\x80", 0xFFFD, 1},
        {"\xe2" "A", 0xFFFD, 1},
    };
    for (const auto& c : cases) {
        std::size_t length = 0;
        EXPECT_EQ(TextRuns::Decode(c.text, 0, length), c.code) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

}  // namespace
