// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <deque>

namespace Platform {

// How much of a stream has been heard. Samples are counted as the mixer
// takes them, but the device plays what is mixed a buffer later: a
// highlight that followed the count would light each word early by that
// delay and let go of the last word while it still sounds. The clock keeps
// where the stream stood at each pass of the mixer and reads it `delay`
// samples of mixing ago (silence mixed after the stream counts as time too).
class PlaybackClock {
public:
    // A new stream, heard `delay` samples after it is mixed.
    void Restart(double delay);
    // One pass of the mixer: `taken` samples of the stream went into it,
    // then `idle` samples' worth of time with nothing left to take.
    void Mixed(std::uint64_t taken, double idle);
    // Samples heard so far; never goes back.
    std::uint64_t Heard() const { return heard; }
    // Whether mixed samples are still on their way to the speaker.
    bool Sounding() const { return heard < taken; }

private:
    struct Point {
        double mixed;  // samples' worth of time mixed since the start
        double taken;  // of the stream, by then
    };
    double delay = 0.0;
    double mixed = 0.0;
    std::uint64_t taken = 0;
    // Within `delay` of now, oldest first; the stream's count rises linearly
    // between neighbours. Bounded: two points a pass, for a buffer's time.
    std::deque<Point> points{{0.0, 0.0}};
    std::uint64_t heard = 0;
};

}  // namespace Platform
