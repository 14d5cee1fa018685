// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Log.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

using Platform::Log;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks how Log holds back repeated lines and shortens long ones. A LogCapture gathers the error
// lines, among them the count that stands in for the repeats. That count comes out when a
// different line arrives or on Flush.
TEST(LogTest, ARepeatedLineIsWrittenAFewTimesThenCounted)
{
    Testing::LogCapture log;
    for (int i = 0; i < 20'000; ++i) {
        Log::Error("the same fault");
    }
    Log::Error("another fault");
    Log::Error("the same fault");
    // 20000 writes less the three let through leave 19997. The other fault ends the run, so the
    // last line counts as new.
    EXPECT_THAT(log.Errors(), ElementsAre("the same fault", "the same fault", "the same fault",
                                          "(the line above was repeated 19997 more times)", "another fault", "the same fault"));
}

TEST(LogTest, HeldBackRepeatsAreCountedOnFlushAndNothingIsLostUnderTheCap)
{
    Testing::LogCapture log;
    Log::Error("twice");
    Log::Error("twice");
    // Two writes are under the limit of three, so nothing was held back and no count appears.
    Log::Flush();
    for (int i = 0; i < 5; ++i) {
        Log::Error("five times");
    }
    // Five writes less three leave the 2 in the count line.
    Log::Flush();
    Log::Error("twice");
    EXPECT_THAT(log.Errors(), ElementsAre("twice", "twice", "five times", "five times", "five times",
                                          "(the line above was repeated 2 more times)", "twice"));
}

TEST(LogTest, ALongLineIsCutAndSaysItsLength)
{
    Testing::LogCapture log;
    Log::Error("start " + std::string(1 << 20, 'x'));
    ASSERT_EQ(log.Errors().size(), 1u);
    // The extra 100 bytes leave room for the note about the length.
    EXPECT_LT(log.Errors()[0].size(), Log::MaxLineBytes + 100);
    // "start " has 6 bytes, and 6 + 1048576 = 1048582: the length before the cut.
    EXPECT_THAT(log.Errors()[0], HasSubstr("(1048582 bytes in all)"));
}
