// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace Shared::Persistence {

// Saved texts come from outside: a byte that cannot be UTF-8 (from a damaged
// or edited file) would make the whole JSON text unreadable.
class Utf8Repair {
public:
    Utf8Repair() = delete;
    // Replaces each byte that does not belong to a well-formed UTF-8
    // character with U+FFFD. True when anything was replaced.
    static bool Repair(std::string& text);
};

}  // namespace Shared::Persistence
