// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Audio/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Turns the mixer's counts into samples heard: every pass appends where the stream stands, drops
// points that the delayed reading moment has passed, and interpolates between the two points
// around that moment.
void PlaybackClock::Restart(double delaySamples)
{
    *this = PlaybackClock{};
    delay = std::max(0.0, delaySamples);
}

void PlaybackClock::Mixed(std::uint64_t takenNow, double idle)
{
    taken += takenNow;
    mixed += static_cast<double>(takenNow);
    points.push_back({mixed, static_cast<double>(taken)});
    if (idle > 0.0) {
        mixed += idle;
        points.push_back({mixed, static_cast<double>(taken)});
    }
    double at = mixed - delay;
    while (points.size() >= 2 && points[1].mixed <= at) {
        points.pop_front();
    }
    double value = points[0].taken;
    if (points.size() >= 2 && at > points[0].mixed) {
        const Point& a = points[0];
        const Point& b = points[1];
        // With a delay of 100, a first pass of 400 samples gives at = 300 and value = 300.
        value = a.taken + (b.taken - a.taken) * (at - a.mixed) / (b.mixed - a.mixed);
    }
    heard = std::max(heard, static_cast<std::uint64_t>(std::floor(value + 1e-9)));
}

}  // namespace Platform
