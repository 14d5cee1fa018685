#include "Scripts/Shared/Helpers/TimeHelpers.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace Shared::Helpers {

std::string TimeHelpers::GetFormattedTime(float time, bool showSeconds, bool showMillis)
{
    // Duration patterns show parts without a sign, so a negative span reads as its size.
    long long millis = std::llabs(static_cast<long long>(std::trunc(static_cast<double>(time))));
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
