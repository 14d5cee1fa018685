// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

namespace Platform {

// The calendar time, in whole seconds since 1970-01-01 00:00 UTC: what a
// saved record is stamped with. The frame loop's Clock only measures spans
// and may start anywhere; this one names a day. The game reads Current();
// tests and the tour put a fixed clock in its place.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t Now() const = 0;

    static const WallClock& Current();
    // Replaces the current clock; null goes back to the system's.
    static void SetCurrent(std::shared_ptr<WallClock> clock);
};

class SystemWallClock final : public WallClock {
public:
    std::int64_t Now() const override;
};

class FixedWallClock final : public WallClock {
public:
    explicit FixedWallClock(std::int64_t now = 0) : now(now) {}
    std::int64_t Now() const override { return now; }
    void Set(std::int64_t seconds) { now = seconds; }
    void Advance(std::int64_t seconds) { now += seconds; }

private:
    std::int64_t now;
};

}  // namespace Platform
