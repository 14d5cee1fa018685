// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace Shared::Extensions {

class IntExtensions {
public:
    IntExtensions() = delete;

    // The decimal text padded on the left with `fillingChar` to `length`;
    // a padded text of 8 or more characters is cut to its last `length`.
    static std::string ToFixedLengthString(int i, int length, char fillingChar);
};

}  // namespace Shared::Extensions
