#pragma once

#include <string>

namespace Shared::Helpers {

class TimeHelpers {
public:
    TimeHelpers() = delete;

    // A duration in milliseconds as dd:hh:mm(:ss(.ff)), hh:mm..., mm... by
    // its largest unit; under a minute always ss.ff.
    static std::string GetFormattedTime(float time, bool showSeconds, bool showMillis);
};

}  // namespace Shared::Helpers
