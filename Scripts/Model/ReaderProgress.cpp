// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Model/ReaderProgress.h"

#include "Scripts/Model/LevelKinds.h"

#include <algorithm>

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 24 * 60 * 60;
// Compute pairs this limit with stars below the level's most: 0 of 1 and 1 of 3 are listed for
// retry, while 1 of 1 and 2 of 3 are not.
constexpr int MOST_STARS_TO_RETRY = 1;

void Add(StarTally& into, const StarTally& from)
{
    into.earned += from.earned;
    into.possible += from.possible;
    into.finished += from.finished;
    into.levels += from.levels;
}

}  // namespace

float StarTally::Share() const { return possible > 0 ? static_cast<float>(static_cast<double>(earned) / static_cast<double>(possible)) : 0.0f; }

// Both averages divide by finished levels, which works because Compute adds possible stars to a
// kind's tally for finished levels only.
double KindFigures::AverageStars() const { return tally.finished > 0 ? static_cast<double>(tally.earned) / tally.finished : 0.0; }

double KindFigures::AveragePossible() const { return tally.finished > 0 ? static_cast<double>(tally.possible) / tally.finished : 0.0; }

ReaderProgress ReaderProgress::Compute(const UserProgress& progress, const std::vector<CollectionContent>& content)
{
    ReaderProgress result;
    for (const LevelKind& kind : LevelKinds::All()) {
        result.kinds.push_back({kind.type, {}});
    }
    for (const CollectionContent& collection : content) {
        CollectionFigures figures;
        figures.mode = collection.mode;
        const ModeProgress* modeProgress = progress.Find(collection.mode);
        for (const auto& chapter : collection.chapters) {
            if (!chapter) {
                continue;
            }
            ChapterFigures chapterFigures;
            chapterFigures.chapter = chapter->Number();
            const LevelStars* chapterProgress = modeProgress ? modeProgress->Find(chapter->Number()) : nullptr;
            for (const auto& level : chapter->Levels()) {
                const int most = std::max(0, level->GetAmountStars());
                StarTally& tally = chapterFigures.tally;
                tally.levels += 1;
                tally.possible += most;
                auto kind = LevelKinds::IndexOf(level->Type());
                StarTally* kindTally = kind ? &result.kinds[*kind].tally : nullptr;
                if (kindTally) {
                    kindTally->levels += 1;
                }
                const int* saved = chapterProgress ? chapterProgress->Find(level->Number()) : nullptr;
                if (!saved) {
                    continue;
                }
                const int stars = std::clamp(*saved, 0, most);
                tally.finished += 1;
                tally.earned += stars;
                if (kindTally) {
                    // A kind's stars count its finished levels only: they make its average.
                    kindTally->finished += 1;
                    kindTally->earned += stars;
                    kindTally->possible += most;
                }
                // One star of one is a full result, not a level to try again.
                if (stars <= MOST_STARS_TO_RETRY && stars < most) {
                    result.retries.push_back(
                        {collection.mode, chapter->Number(), level->Number(), level->Type(), stars, most, level->ImagePath()});
                }
            }
            Add(figures.tally, chapterFigures.tally);
            figures.chapters.push_back(chapterFigures);
        }
        result.collections.push_back(std::move(figures));
    }
    return result;
}

// Keeps the lowest share seen so far and whether another kind equals it. A new lowest clears the
// tie, and a later equal one sets it again.
std::optional<LevelType> ReaderProgress::Hardest() const
{
    const KindFigures* lowest = nullptr;
    bool tied = false;
    int played = 0;
    for (const KindFigures& kind : kinds) {
        // A kind with no possible stars has no share, and its products would be 0 on both sides
        // and pass for a tie.
        if (kind.tally.finished == 0 || kind.tally.possible == 0) {
            continue;
        }
        played += 1;
        // Compared as earned_a * possible_b < earned_b * possible_a: no rounding.
        if (!lowest) {
            lowest = &kind;
            continue;
        }
        // With 3 of 4 as the lowest and 5 of 8 as this kind, mine is 5 * 4 = 20 and theirs 3 * 8 =
        // 24, so this kind becomes the lowest.
        const std::int64_t mine = kind.tally.earned * lowest->tally.possible;
        const std::int64_t theirs = lowest->tally.earned * kind.tally.possible;
        if (mine < theirs) {
            lowest = &kind;
            tied = false;
        } else if (mine == theirs) {
            tied = true;
        }
    }
    // Fewer than two played kinds also covers the case where lowest is still null.
    if (played < 2 || tied) {
        return std::nullopt;
    }
    return lowest->kind;
}

bool ReaderProgress::HasPlayed() const
{
    return std::any_of(collections.begin(), collections.end(), [](const CollectionFigures& each) { return each.tally.finished > 0; });
}

// Counts back 604800 seconds from the given moment, not to the start of a calendar week.
std::int64_t ReaderProgress::WeekStart(std::int64_t now) { return now - 7 * SECONDS_PER_DAY; }
