// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/LevelType.h"
#include "Scripts/Model/User.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a collection ships: its chapters, built without any reader's stars.
struct CollectionContent {
    GameMode mode = GameMode::Bible;
    std::vector<std::shared_ptr<Chapter>> chapters;
};

// Stars earned of stars possible and levels finished of levels shipped.
struct StarTally {
    std::int64_t earned = 0;
    std::int64_t possible = 0;
    int finished = 0;
    int levels = 0;
    // Earned over possible, 0 to 1 (0 when nothing can be earned).
    float Share() const;
    friend bool operator==(const StarTally&, const StarTally&) = default;
};

struct ChapterFigures {
    int chapter = 0;
    StarTally tally;
};

struct CollectionFigures {
    GameMode mode = GameMode::Bible;
    StarTally tally;
    std::vector<ChapterFigures> chapters;
};

// One kind of exercise over the levels of that kind the reader has finished.
struct KindFigures {
    LevelType kind = LevelType::ImageSelection;
    // Levels of the kind shipped and finished, and the stars earned and possible on the finished ones.
    StarTally tally;
    // Average best stars per finished level, and the most they could be.
    double AverageStars() const;
    double AveragePossible() const;
};

// A level finished with at most one star that could still give more.
struct RetryLevel {
    GameMode mode = GameMode::Bible;
    int chapter = 0;
    int level = 0;
    LevelType kind = LevelType::ImageSelection;
    int stars = 0;
    int possible = 0;
    std::optional<std::string> image;  // the level's own picture name
    friend bool operator==(const RetryLevel&, const RetryLevel&) = default;
};

// A reader's figures for the parents' progress page, from the best stars the
// profile keeps and the content that ships. Entries of levels that no longer
// ship are left out; saved stars outside 0 to the level's most are brought
// inside, as the level select shows them.
class ReaderProgress {
public:
    // `content` in the order the page lists the collections.
    static ReaderProgress Compute(const UserProgress& progress, const std::vector<CollectionContent>& content);

    const std::vector<CollectionFigures>& Collections() const { return collections; }
    // One for each kind, in the order of LevelKinds; a kind with no finished level has zero counts.
    const std::vector<KindFigures>& Kinds() const { return kinds; }
    const std::vector<RetryLevel>& Retries() const { return retries; }
    // The kind with the lowest share of its possible stars, when at least two
    // kinds were played and that one is strictly below every other.
    std::optional<LevelType> Hardest() const;
    // Whether the reader has finished any shipped level.
    bool HasPlayed() const;

    // The start of the seven days that end at `now` (seconds since the epoch).
    static std::int64_t WeekStart(std::int64_t now);

private:
    std::vector<CollectionFigures> collections;
    std::vector<KindFigures> kinds;
    std::vector<RetryLevel> retries;
};
