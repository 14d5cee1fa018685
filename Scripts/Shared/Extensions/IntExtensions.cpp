// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Extensions/IntExtensions.h"

#include "Scripts/Shared/Extensions/StringExtensions.h"

namespace Shared::Extensions {

// Pads the decimal text through ToNumberFixedLength, minus sign included: -5 at length 4 with '0'
// gives 00-5.
std::string IntExtensions::ToFixedLengthString(int i, int length, char fillingChar)
{
    return StringExtensions::ToNumberFixedLength(std::to_string(i), length, fillingChar);
}

}  // namespace Shared::Extensions
