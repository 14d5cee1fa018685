// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace Shared::Helpers {

class TimeHelpers {
public:
    TimeHelpers() = delete;

    // The longest span shown, 99,999,999 days; a longer one shows as this.
    static constexpr long long LongestMilliseconds = 99'999'999LL * 86'400'000LL + 86'399'999LL;

    // A duration in milliseconds as dd:hh:mm(:ss(.ff)), hh:mm..., mm... by
    // its largest unit; under a minute always ss.ff. NaN shows as 00.00.
    static std::string GetFormattedTime(float time, bool showSeconds, bool showMillis);
};

}  // namespace Shared::Helpers
