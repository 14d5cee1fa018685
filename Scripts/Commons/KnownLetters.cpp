// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/KnownLetters.h"

#include "Scripts/Model/ListenAndChooseLevel.h"

#include <algorithm>
#include <map>
#include <utility>

// Groups the listening levels by their right option, then judges each letter by its two latest
// plays across that whole group. The first pass keeps content order and each level's full stars;
// the second filters the history rows against them.
std::vector<std::string> KnownLetters::Of(const std::vector<std::shared_ptr<Chapter>>& chapters, GameMode mode,
                                          const std::vector<PlayRecord>& rows)
{
    // Each letter's levels, as (chapter, level) with the stars of a first-try play.
    std::vector<std::string> order;
    std::map<std::string, std::map<std::pair<int, int>, int>> levelsOf;
    for (const auto& chapter : chapters) {
        for (const auto& level : chapter->Levels()) {
            auto* listen = dynamic_cast<const ListenAndChooseLevel*>(level.get());
            // A level worth no stars is left out, since any play of it would pass the first-try
            // test below.
            if (!listen || listen->ShowsPictures() || listen->Responses().empty() || listen->GetAmountStars() < 1) {
                continue;
            }
            const std::string& letter = listen->Responses().front();
            // Checked before levelsOf[letter] creates the entry, so a letter asked on several
            // levels is listed once.
            if (!levelsOf.count(letter)) {
                order.push_back(letter);
            }
            levelsOf[letter][{level->Chapter(), level->Number()}] = listen->GetAmountStars();
        }
    }
    std::vector<std::string> known;
    for (const std::string& letter : order) {
        const auto& levels = levelsOf[letter];
        std::vector<const PlayRecord*> plays;
        for (const PlayRecord& row : rows) {
            if (row.Mode == mode && row.Kind == LevelType::ListenAndChoose && levels.count({row.Chapter, row.Level})) {
                plays.push_back(&row);
            }
        }
        // Fewer than two plays prove nothing, and the partial sort needs two elements to exist.
        if (plays.size() < 2) {
            continue;
        }
        // The last two plays, by when they were played.
        std::partial_sort(plays.begin(), plays.begin() + 2, plays.end(),
                          [](const PlayRecord* a, const PlayRecord* b) { return a->Time > b->Time; });
        // Each play is held to its own level's stars: on a level worth 3, a play with 2 fails. The
        // filter above guarantees that the key exists.
        auto firstTry = [&](const PlayRecord* play) { return play->Stars >= levels.at({play->Chapter, play->Level}); };
        if (firstTry(plays[0]) && firstTry(plays[1])) {
            known.push_back(letter);
        }
    }
    return known;
}
