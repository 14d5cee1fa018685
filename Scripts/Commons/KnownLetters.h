// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/GameMode.h"

#include <memory>
#include <string>
#include <vector>

// Which letters or syllables a reader knows, for the parents: those heard
// on a listening level (its right option is a text) and chosen right at the
// first try in the reader's last two plays of the levels that ask for them.
class KnownLetters {
public:
    KnownLetters() = delete;

    // In the content's order, once each: the right options of the listening
    // levels of `chapters` (one collection, `mode`) that `rows` (one
    // reader's history) show known.
    static std::vector<std::string> Of(const std::vector<std::shared_ptr<Chapter>>& chapters, GameMode mode,
                                       const std::vector<PlayRecord>& rows);
};
