#pragma once

#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/LevelType.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Platform {
class Preferences;
}

// One finished level, as the history keeps it.
struct PlayRecord {
    std::int32_t ReaderId = 0;
    GameMode Mode = GameMode::BasicPrimer;
    std::int32_t Chapter = 0;
    std::int32_t Level = 0;
    std::int32_t Stars = 0;
    std::int64_t Time = 0;  // seconds since 1970-01-01 00:00 UTC (Platform::WallClock)
    LevelType Kind = LevelType::ImageSelection;

    friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

// Every finished level of every reader, in its own table beside the
// preferences, on the preferences' own connection (never touching the saved
// map). Each change is one durable commit (WAL, synchronous=FULL), or a part
// of the store's open transaction (Platform::Preferences::Transaction): the
// level panel saves a finish's stars and its row together. Only the newest
// MAX_ROWS_PER_READER rows of a reader are kept. The game writes it when a
// level ends and reads it only on the parents' pages, never while a child plays.
//
// A store that cannot be opened or written makes the history unavailable:
// changes give false (logged), queries give nothing. It never throws.
class PlayHistory {
public:
    static constexpr std::size_t MAX_ROWS_PER_READER = 10000;

    // The history in `store`, which must outlive it. `keepPerReader` is how
    // many rows of a reader are kept.
    explicit PlayHistory(Platform::Preferences& store, std::size_t keepPerReader = MAX_ROWS_PER_READER);

    // The history beside the app's preferences (Platform::Preferences::Default()).
    static PlayHistory Open();

    // The store could be opened and holds a file.
    bool IsAvailable() const;

    // Appends one row; false when it was not written. Inside a transaction of
    // the store, a commit that fails later is logged.
    bool Append(const PlayRecord& record);
    // Appends every row that the history does not hold already (same reader,
    // level, stars, kind and time), all in one commit. The number added, or
    // nothing when nothing was written.
    std::optional<std::size_t> Merge(const std::vector<PlayRecord>& records);
    // Removes every row of a reader. False when it could not.
    bool Forget(std::int32_t readerId);

    // A reader's rows, newest first (by time, then by order of writing), at most `limit`.
    std::vector<PlayRecord> Rows(std::int32_t readerId, std::size_t limit = MAX_ROWS_PER_READER) const;
    // When the reader last finished a level, or nothing when never.
    std::optional<std::int64_t> LastPlayed(std::int32_t readerId) const;
    // How many levels the reader finished at `since` or later.
    std::size_t CountSince(std::int32_t readerId, std::int64_t since) const;

private:
    // Runs `body` as one change of the history (the table made first when
    // missing); false, logged, when it was not written.
    bool Change(const char* what, const std::function<void()>& body);
    void Trim(std::int32_t readerId);

    Platform::Preferences* store;
    std::size_t keepPerReader;
};
