// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Json/Json.h"
#include "Scripts/Commons/KnownLetters.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Checks which letters count as known, given a chapter's content and rows of plays. Each case
// hands KnownLetters::Of one chapter and the rows that Play builds for it, and compares the
// letters it returns, order included.
PlayRecord Play(int level, int stars, std::int64_t time, GameMode mode = GameMode::FirstSteps)
{
    return {"reader", mode, 1, level, stars, time, LevelType::ListenAndChoose};
}

}  // namespace

// A letter is known when the last two plays of the levels that ask for it
// were both right at the first try (all their stars), whichever levels they were.
TEST(KnownLettersTest, ALetterIsKnownWhenItsLastTwoPlaysWereRightAtTheFirstTry)
{
    // Levels are numbered from 1 in list order. Here all the stars means one fewer than the
    // responses: 2 for levels 1 and 2, which offer three, and 1 for levels 3, 4 and 6, which offer
    // two.
    auto chapter = std::make_shared<Chapter>(1, Platform::Json::parse(R"([
      {"type": 3, "image": "a", "say": "mmm", "response1": "m", "response2": "s", "response3": "a"},
      {"type": 3, "image": "a", "say": "sss", "response1": "s", "response2": "m", "response3": "a"},
      {"type": 3, "image": "a", "say": "mmm", "response1": "m", "response2": "t"},
      {"type": 3, "image": "a", "say": "aaa", "response1": "a", "response2": "t"},
      {"type": 3, "image": "a", "say": "cat", "image1": "cat", "image2": "dog"},
      {"type": 3, "image": "a", "say": "ttt", "response1": "t", "response2": "a"} ])"),
                                             ChapterProgress{});
    struct Case {
        const char* what;
        std::vector<PlayRecord> rows;
        std::vector<std::string> known;
    } cases[] = {
        {"no plays", {}, {}},
        {"one play at the first try is not enough", {Play(1, 2, 10)}, {}},
        {"two plays of two levels asking the same letter", {Play(1, 2, 10), Play(3, 1, 20)}, {"m"}},
        {"the last of three plays had a wrong touch", {Play(2, 2, 10), Play(2, 2, 20), Play(2, 1, 30)}, {}},
        {"an old slip no longer counts", {Play(2, 1, 10), Play(2, 2, 20), Play(2, 2, 30)}, {"s"}},
        {"plays of another collection are not these levels", {Play(4, 1, 10, GameMode::BasicPrimer), Play(4, 1, 20, GameMode::BasicPrimer)}, {}},
        {"a picture level asks no letter", {Play(5, 1, 10), Play(5, 1, 20)}, {}},
        {"in the content's order", {Play(6, 1, 1), Play(6, 1, 2), Play(4, 1, 3), Play(4, 1, 4), Play(1, 2, 5), Play(1, 2, 6)}, {"m", "a", "t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the last case t was played first and m last, yet m, a, t is expected: the order
        // follows the levels and not the times.
        EXPECT_EQ(KnownLetters::Of({chapter}, GameMode::FirstSteps, c.rows), c.known);
    }
}
