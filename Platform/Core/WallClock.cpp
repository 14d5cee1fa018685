// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/WallClock.h"

#include <chrono>

namespace Platform {

namespace {
// Gives the calendar time from the system clock unless a replacement is set, which Current and
// SetCurrent share through one function-local static.
std::shared_ptr<WallClock>& Replacement()
{
    static std::shared_ptr<WallClock> clock;
    return clock;
}
}  // namespace

std::int64_t SystemWallClock::Now() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

const WallClock& WallClock::Current()
{
    static const SystemWallClock system;
    const auto& replacement = Replacement();
    return replacement ? *replacement : static_cast<const WallClock&>(system);
}

// Current returns a plain reference, so one obtained earlier must not outlive the replacement
// dropped here.
void WallClock::SetCurrent(std::shared_ptr<WallClock> clock) { Replacement() = std::move(clock); }

}  // namespace Platform
