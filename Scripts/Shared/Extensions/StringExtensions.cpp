// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Extensions/StringExtensions.h"

#include <stdexcept>

namespace Shared::Extensions {

// Pads on the left, then cuts from the left only if the result has 8 or more characters: at length
// 4, 1234567 stays whole but 12345678 becomes 5678.
std::string StringExtensions::ToNumberFixedLength(const std::string& str, int length, char fillingChar)
{
    if (length < 0) {
        throw std::out_of_range("length must not be negative");
    }
    std::string padded = str;
    auto wanted = static_cast<std::size_t>(length);
    if (padded.size() < wanted) {
        padded.insert(0, wanted - padded.size(), fillingChar);
    }
    if (padded.size() >= 8) {
        // Cannot underflow: padding has made the size at least `wanted`.
        return padded.substr(padded.size() - wanted);
    }
    return padded;
}

}  // namespace Shared::Extensions
