// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Audio/PlaybackClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Platform::PlaybackClock;

// Feeds a PlaybackClock scripted mixing passes and checks how many samples count as heard after
// them. A table row restarts a fresh clock with its delay, hands the passes to Mixed in order and
// compares Heard with a running total, not with a per-pass amount. A second test restarts a clock
// that has already played, to show that no count carries over.
struct Pass {
    std::uint64_t taken;
    // Silence after the taken samples: it moves time on but adds nothing to the stream. With a
    // delay of 1000, passes {1000, 0} and {500, 500} give 2000 - 1000 = 1000 heard.
    double idle;
    std::uint64_t heard;  // expected after the pass
};

struct ClockCase {
    const char* name;
    double delay;
    std::vector<Pass> passes;
};

// Streams mixed in passes of about a buffer, most heard 1000 samples later.
const ClockCase kCases[] = {
    {"no delay: heard as mixed", 0.0, {{1000, 0, 1000}, {1000, 0, 2000}, {1000, 0, 3000}, {0, 1000, 3000}}},
    {"a buffer late, and the end carried out by the silence after it",
     1000.0,
     {{1000, 0, 0}, {1000, 0, 1000}, {1000, 0, 2000}, {0, 400, 2400}, {0, 1000, 3000}, {0, 1000, 3000}}},
    {"a stream shorter than the delay", 1000.0, {{300, 700, 0}, {0, 150, 150}, {0, 1000, 300}}},
    {"a pass that runs dry half-way", 1000.0, {{1000, 0, 0}, {500, 500, 1000}, {0, 1000, 1500}}},
    {"an underrun: the clock never goes back when samples come again",
     1000.0,
     {{1000, 0, 0}, {0, 600, 600}, {200, 800, 1000}, {1000, 0, 1200}, {0, 2000, 2200}}},
};

TEST(PlaybackClockTest, HeardLagsTheMixByTheDelayUntilTheStreamEnds)
{
    for (const ClockCase& test : kCases) {
        SCOPED_TRACE(test.name);
        PlaybackClock clock;
        clock.Restart(test.delay);
        for (std::size_t i = 0; i < test.passes.size(); ++i) {
            const Pass& pass = test.passes[i];
            clock.Mixed(pass.taken, pass.idle);
            EXPECT_EQ(clock.Heard(), pass.heard) << "after pass " << i;
        }
        // The rows end with enough silence to carry the last sample past the delay.
        EXPECT_FALSE(clock.Sounding()) << "the stream ends heard";
    }
}

TEST(PlaybackClockTest, ARestartForgetsTheStreamBefore)
{
    PlaybackClock clock;
    clock.Restart(100.0);
    clock.Mixed(5000, 1000);
    ASSERT_EQ(clock.Heard(), 5000u);
    clock.Restart(100.0);
    EXPECT_EQ(clock.Heard(), 0u);
    // 150 mixed less the delay of 100 leaves 50 heard; the other 100 are still on their way, so
    // the clock is sounding.
    clock.Mixed(150, 0);
    EXPECT_EQ(clock.Heard(), 50u);
    EXPECT_TRUE(clock.Sounding());
}

}  // namespace
