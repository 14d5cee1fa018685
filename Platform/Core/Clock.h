// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace Platform {

// Where the frame loop reads the time from: real time in the game, a clock
// that tests move by hand.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed moment; never goes back.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class FakeClock final : public Clock {
public:
    double Now() const override { return now; }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0.0;
};

}  // namespace Platform
