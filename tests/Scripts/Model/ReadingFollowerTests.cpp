// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/ReadingFollower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Word = ReadingFollower::Word;

// One reading of a ten-word text: what was heard and when, and what the
// game did on the way (help when due, at the time asked).
struct Step {
    enum Kind { Hear, Tick } kind;
    // Read for Hear steps only; a Tick passes 0 here as a filler.
    std::size_t position;  // heard
    // Seconds on one clock for the whole reading; steps run in list order, so times should not go
    // backwards.
    double seconds;
};

struct ReadingCase {
    const char* name;
    std::vector<Step> steps;
    // Ten characters, one for each word of the text that Play sets up.
    std::string words;  // per word: r read, h helped, . unread
    std::size_t skipped;
    bool finished;
};

// Runs the steps; a tick helps when help is due (the voice says the word).
ReadingFollower Play(const std::vector<Step>& steps, std::vector<bool> checkable = {})
{
    ReadingFollower follower(10, std::move(checkable));
    // A negative time means no voice has been heard yet.
    double lastVoice = -1.0;
    for (const Step& step : steps) {
        if (step.kind == Step::Hear) {
            follower.Heard(step.position, step.seconds);
            // Only a heard word moves this on. Help given at a tick does not, so the silence keeps
            // counting from the child's last word.
            lastVoice = step.seconds;
        } else if (auto help = follower.HelpDue(step.seconds, lastVoice)) {
            // Help must be reported back to the follower, which then marks the word as helped and
            // moves on from it.
            follower.Helped(*help, step.seconds);
        }
    }
    return follower;
}

std::string Words(const ReadingFollower& follower)
{
    std::string out;
    for (std::size_t i = 0; i < follower.Count(); ++i) {
        out += follower.At(i) == Word::Read ? 'r' : follower.At(i) == Word::Helped ? 'h' : '.';
    }
    return out;
}

// The end is exclusive and words come half a second apart: Straight(0, 4, 1.0) hears words 0 to 3
// at 1.0, 1.5, 2.0 and 2.5.
std::vector<Step> Straight(std::size_t from, std::size_t to, double start)
{
    std::vector<Step> steps;
    for (std::size_t i = from; i < to; ++i) {
        steps.push_back({Step::Hear, i, start + 0.5 * static_cast<double>(i - from)});
    }
    return steps;
}

// Parts are appended as given and not sorted by time, so they must be listed in the order they
// happen.
std::vector<Step> Join(std::vector<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(ReadingFollowerTest, ReadsSkipsRepeatsRestartsAndStallsEndWithTheRightWords)
{
    // In the 4 s stall the last word comes at 2.5. The tick at 4.0 is too early at 1.5 s, the one
    // at 5.6 helps word 4 after 3.1 s, and the one at 9.0 must not help word 5 too, because the
    // child has said nothing since the help.
    const ReadingCase cases[] = {
        {"read straight through", Straight(0, 10, 1.0), "rrrrrrrrrr", 0, true},
        {"a word skipped stays unread", Join({Straight(0, 4, 1.0), Straight(5, 10, 3.0)}), "rrrr.rrrrr", 1, true},
        {"a repeat and a restart change nothing",
         Join({Straight(0, 5, 1.0), Straight(3, 5, 4.0), Straight(0, 10, 6.0)}), "rrrrrrrrrr", 0, true},
        {"a stall of 4 s: the stuck word is helped, once, and the child goes on",
         Join({Straight(0, 4, 1.0), {{Step::Tick, 0, 4.0}, {Step::Tick, 0, 5.6}, {Step::Tick, 0, 9.0}},
               Straight(5, 10, 9.5)}),
         "rrrrhrrrrr", 0, true},
        {"silence after a few words: help once, then the long silence ends it",
         Join({Straight(0, 3, 1.0), {{Step::Tick, 0, 5.1}, {Step::Tick, 0, 9.0}, {Step::Tick, 0, 14.0}}}),
         "rrrh......", 0, false},
        {"going back to a skipped word reads it", Join({Straight(0, 3, 1.0), Straight(4, 6, 3.0), {{Step::Hear, 3, 4.0}}}),
         "rrrrrr....", 0, false},
    };
    for (const ReadingCase& test : cases) {
        SCOPED_TRACE(test.name);
        ReadingFollower follower = Play(test.steps);
        EXPECT_EQ(Words(follower), test.words);
        EXPECT_EQ(follower.SkippedCount(), test.skipped);
        // Both times are the same, so the silence is zero and only reaching the last word can
        // finish the reading. That is why the row ending in ticks expects false.
        EXPECT_EQ(follower.Finished(test.steps.back().seconds, test.steps.back().seconds), test.finished);
    }
}

TEST(ReadingFollowerTest, TheExpectedWordHelpAndEndFollowTheSilence)
{
    ReadingFollower follower(3);
    EXPECT_EQ(follower.Expected(), 0u);
    // Without a voice the silence is counted from 0 s, so help is due at 3.0 and not yet at 2.9.
    EXPECT_FALSE(follower.HelpDue(2.9, -1.0));
    EXPECT_EQ(follower.HelpDue(3.0, -1.0), 0u) << "three seconds of silence on the first word";
    // The voice at 1.0 leaves only two seconds of silence.
    EXPECT_FALSE(follower.HelpDue(3.0, 1.0)) << "a voice is trying";
    follower.Heard(0, 1.0);
    EXPECT_EQ(follower.Expected(), 1u);
    // 10.9 - 1.0 is 9.9 seconds, just short of the ten that end a reading.
    EXPECT_FALSE(follower.Finished(10.9, 1.0));
    EXPECT_TRUE(follower.Finished(11.0, 1.0)) << "ten seconds of silence";
    // Jumps from word 0 to word 2, leaving word 1 skipped.
    follower.Heard(2, 2.0);
    EXPECT_FALSE(follower.Expected()) << "the last word reached; the skipped one stays behind";
    // No silence is needed once the last word has been heard.
    EXPECT_TRUE(follower.Finished(2.0, 2.0));
    EXPECT_EQ(follower.ReadCount(), 2u);
    EXPECT_EQ(follower.SkippedCount(), 1u);
}

TEST(ReadingFollowerTest, AWordThatCannotBeHeardGoesWithTheNextAndTheRateCountsReadWordsOnly)
{
    std::vector<bool> checkable(10, true);
    checkable[3] = false;  // a name the dictionary has no sound for
    // Word 3 is not among the steps. It turns read when word 4 is heard, where a checkable word
    // would stay unread and count as skipped.
    ReadingFollower follower = Play(Join({Straight(0, 3, 0.0), Straight(4, 10, 2.0)}), checkable);
    EXPECT_EQ(Words(follower), "rrrrrrrrrr");
    // Ten words from 0 s to 4.5 s.
    EXPECT_DOUBLE_EQ(follower.Seconds(), 4.5);
    EXPECT_NEAR(follower.WordsCorrectPerMinute(), 10 * 60 / 4.5, 1e-9);

    // Words 0 and 1 come at 0 and 0.5 s, the tick at 4.0 helps word 2 after 3.5 s, and words 3 to
    // 9 run from 5.0 to 8.0 s.
    ReadingFollower helped = Play(Join({Straight(0, 2, 0.0), {{Step::Tick, 0, 4.0}}, Straight(3, 10, 5.0)}));
    EXPECT_EQ(helped.HelpedCount(), 1u);
    // The helped word is left out of the count, but the time spent on it stays in: 9 words in 8
    // seconds make 67.5 a minute.
    EXPECT_NEAR(helped.WordsCorrectPerMinute(), 9 * 60 / 8.0, 1e-9);
    // Nothing heard means no elapsed time, and the rate is 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(ReadingFollower(5).WordsCorrectPerMinute(), 0.0);
}

}  // namespace
