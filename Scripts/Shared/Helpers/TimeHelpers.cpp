// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Helpers/TimeHelpers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Shared::Helpers {

std::string TimeHelpers::GetFormattedTime(float time, bool showSeconds, bool showMillis)
{
    // Duration patterns show parts without a sign, so a negative span reads as its size.
    // A float reaches 3.4e38, far past any whole number of milliseconds: a span
    // that is no number reads as none, and one past the longest as the longest.
    double size = std::fabs(static_cast<double>(time));
    if (std::isnan(size)) {
        size = 0.0;
    }
    long long millis = static_cast<long long>(std::trunc(std::min(size, static_cast<double>(LongestMilliseconds))));
    long long days = millis / 86'400'000;
    long long hours = millis / 3'600'000 % 24;
    long long minutes = millis / 60'000 % 60;
    long long seconds = millis / 1000 % 60;
    long long hundredths = millis % 1000 / 10;

    std::string tail;
    if (showSeconds) {
        tail = fmt::format(":{:02}", seconds);
        if (showMillis) {
            tail += fmt::format(".{:02}", hundredths);
        }
    }
    if (days >= 1) {
        return fmt::format("{:02}:{:02}:{:02}", days, hours, minutes) + tail;
    }
    if (hours >= 1) {
        return fmt::format("{:02}:{:02}", hours, minutes) + tail;
    }
    if (minutes >= 1) {
        return fmt::format("{:02}", minutes) + tail;
    }
    return fmt::format("{:02}.{:02}", seconds, hundredths);
}

}  // namespace Shared::Helpers
