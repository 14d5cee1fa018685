// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

namespace Platform {

// The engine's shared pseudo-random generator. Range draws uniformly from
// min (inclusive) to max (exclusive); a range with max <= min gives min.
class Random {
public:
    static int Range(int min, int max);
    static void Seed(std::uint32_t seed);

    // Tests watch the draws (bounds and result) through an observer, and can
    // replace the generator by a source of their own. Empty restores the default.
    using Observer = std::function<void(int min, int max, int result)>;
    using Source = std::function<int(int min, int max)>;
    static Observer SetObserver(Observer observer);
    static Source SetSource(Source source);
};

}  // namespace Platform
