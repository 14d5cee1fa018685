// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/Chapter.h"
#include "Platform/Json/Json.h"
#include "Scripts/Model/LevelAttempt.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAreArray;

namespace {

// Checks how one go at a level turns right and wrong touches into stars. The first test drives an
// attempt from a scoring rule and a maximum given directly, the second builds chapters' levels
// from JSON and lets the level supply both. Both send their touches through Play, which changes
// the attempt it is given, so the final stars and the touch count are read from that same object
// afterwards. The last test needs no attempt: it checks when a new result replaces the best one
// kept.
constexpr LevelScoring SELECTION = LevelScoring::WrongTouchCostsAStar;
constexpr LevelScoring QUESTIONS = LevelScoring::RightAnswerEarnsAStar;
constexpr LevelScoring TILES = LevelScoring::WrongTileCostsAStar;

// After each touch ('R' right, 'W' wrong): the stars, and '.' while the play goes on or '|' once it has ended.
std::vector<std::string> Play(LevelAttempt& attempt, const std::string& touches)
{
    std::vector<std::string> after;
    for (char touch : touches) {
        // Anything other than 'R' counts as wrong, so a mistyped letter in a row acts as a wrong
        // touch instead of failing.
        if (touch == 'R') {
            attempt.TouchRight();
        } else {
            attempt.TouchWrong();
        }
        // One entry is added per touch, even for a touch the attempt ignores; a first wrong touch
        // with three stars at stake gives "2.".
        after.push_back(std::to_string(attempt.Stars()) + (attempt.Finished() ? "|" : "."));
    }
    return after;
}

}  // namespace

TEST(LevelAttemptTest, StarsFollowTheKindsScoringAndNothingCountsAfterTheEnd)
{
    struct Case {
        const char* what;
        LevelScoring scoring;
        // For a choice among options this is one fewer than the options: four pictures give 3, and
        // a single option gives 0.
        int most;
        const char* touches;
        // Must be as long as touches. "WWWR" needs four entries although only three touches count,
        // the last one repeating "0|".
        std::vector<std::string> after;
        int counted;  // touches that counted
    } cases[] = {
        {"four pictures, right first", SELECTION, 3, "R", {"3|"}, 1},
        {"two wrong, then right", SELECTION, 3, "WWR", {"2.", "1.", "1|"}, 3},
        {"every wrong option ends it with none", SELECTION, 3, "WWWR", {"2.", "1.", "0|", "0|"}, 3},
        {"two options: the wrong one ends it at once", SELECTION, 1, "WR", {"0|", "0|"}, 1},
        {"a single option gives none", SELECTION, 0, "R", {"0|"}, 1},
        {"three questions: right, wrong, right", QUESTIONS, 3, "RWR", {"1.", "1.", "2|"}, 3},
        {"all questions wrong", QUESTIONS, 2, "WWR", {"0.", "0|", "0|"}, 2},
        {"a wrong answer to the last question", QUESTIONS, 4, "RRRW", {"1.", "2.", "3.", "3|"}, 4},
        // Three tiles (steps): a wrong tile costs a star, the word is always built to its end.
        {"three tiles in order", TILES, 3, "RRR", {"3.", "3.", "3|"}, 3},
        {"a wrong tile between right ones", TILES, 3, "RWRR", {"3.", "2.", "2.", "2|"}, 4},
        {"more wrong tiles than stars: none, and the word still to finish", TILES, 3, "WWWWRRR", {"2.", "1.", "0.", "0.", "0.", "0.", "0|"}, 7},
        {"nothing counts once built", TILES, 3, "RRRW", {"3.", "3.", "3|", "3|"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third argument is the number of right tiles that finish the word. It is separate
        // from the stars, so "WWWWRRR" reaches zero stars at the third touch and still runs until
        // its third right tile.
        LevelAttempt attempt(c.scoring, c.most, c.scoring == TILES ? 3 : 1);
        // Holds for the single option too: its zero stars do not end it before the right touch
        // comes.
        EXPECT_FALSE(attempt.Finished());
        EXPECT_THAT(Play(attempt, c.touches), ElementsAreArray(c.after));
        EXPECT_EQ(attempt.Touches(), c.counted);
    }
    // A questions level without questions has nothing to answer: it is over, with none.
    LevelAttempt empty(QUESTIONS, 0);
    // Over before any touch: with no question to answer, no touch could ever bring the end.
    EXPECT_TRUE(empty.Finished());
    EXPECT_EQ(empty.Stars(), 0);
    // Nor has a tiles level without tiles anything to place.
    LevelAttempt noTiles(TILES, 0, 0);
    // Here it is the zero steps that leave nothing to wait for.
    EXPECT_TRUE(noTiles.Finished());
    EXPECT_EQ(noTiles.Stars(), 0);
}

TEST(LevelAttemptTest, TheMostStarsAndTheScoringComeFromTheLevelsKind)
{
    Testing::LogCapture log;
    Chapter chapter(1, Platform::Json::parse(R"([
      {"type": 0, "image": "a", "story": "s", "image1": "a", "image2": "b", "image3": "c"},
      {"type": 1, "image": "a", "response1": "x", "response2": "y"},
      {"type": 2, "image": "a", "title": "t", "story": "s",
       "questions": [{"question": "q", "responses": ["a", "b"]}, {"question": "q", "responses": ["a", "b"]}]},
      {"type": 0, "image": "a", "story": "s"},
      {"type": 3, "image": "a", "say": "mmm", "response1": "m", "response2": "s", "response3": "a"},
      {"type": 3, "image": "a", "say": "cat", "image1": "cat", "image2": "dog", "image3": "sun", "image4": "hat", "response1": "x"},
      {"type": 5, "image": "a", "word": "mama", "tiles": ["ma", "ma"]},
      {"type": 6, "image": "a", "sentence": "The cat sits.", "tiles": ["The", "cat", "sits."]},
      {"type": 5, "image": "a", "word": "x", "tiles": []} ])"),
                    {});
    // A level without options and one with an empty tile list are accepted silently; only their
    // stars show the lack.
    ASSERT_TRUE(log.Errors().empty());
    struct Case {
        // Options less one, or the number of questions. The picture level without options
        // therefore gives 0 - 1 = -1. Tiles levels do not follow their tile count: two tiles and
        // three tiles both give 3, and an empty list gives 0.
        int most;
        const char* touches;
        int stars;
    } cases[] = {{2, "WR", 1}, {1, "W", 0}, {2, "WR", 1}, {-1, "", 0}, {2, "WR", 1}, {3, "WWW", 0},
                 {3, "RWR", 2}, {3, "RRWR", 2}, {0, "R", 0}};
    // Stops the test before the loop would index past the shorter of the two lists.
    ASSERT_EQ(chapter.Levels().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Level& level = *chapter.Levels()[i];
        EXPECT_EQ(level.GetAmountStars(), cases[i].most);
        // The level supplies the scoring, the maximum and the steps. For the level with a maximum
        // of -1 the attempt still reports 0 stars, not -1.
        LevelAttempt attempt(level);
        Play(attempt, cases[i].touches);
        EXPECT_EQ(attempt.Stars(), cases[i].stars);
    }
}

TEST(LevelAttemptTest, TheBestIsNeverLowered)
{
    struct Case {
        // No best yet differs from a best of 0: a first result of 0 is kept, a second 0 is not,
        // since only a strictly higher result improves on an existing best.
        std::optional<int> best;
        int stars;
        bool kept;
    } cases[] = {{std::nullopt, 0, true}, {std::nullopt, 3, true}, {0, 0, false}, {1, 0, false}, {2, 2, false}, {2, 1, false}, {2, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.best ? std::to_string(*c.best) : "none") << " then " << c.stars);
        EXPECT_EQ(LevelAttempt::Improves(c.best, c.stars), c.kept);
    }
}
