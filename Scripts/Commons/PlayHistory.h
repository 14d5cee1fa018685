// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/LevelType.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {
class Preferences;
}

// One finished level, as the history keeps it.
struct PlayRecord {
    std::string Reader;  // the reader's lasting identity (User::Identity)
    GameMode Mode = GameMode::BasicPrimer;
    std::int32_t Chapter = 0;
    std::int32_t Level = 0;
    std::int32_t Stars = 0;
    std::int64_t Time = 0;  // seconds since 1970-01-01 00:00 UTC (Platform::WallClock)
    LevelType Kind = LevelType::ImageSelection;

    friend bool operator==(const PlayRecord&, const PlayRecord&) = default;
};

// Every finished level of every reader, filed by the reader's lasting
// identity (never by the number a card shows), in its own table beside the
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
    // Reads leave out rows dated later than this past now (Platform::WallClock).
    static constexpr std::int64_t LATEST_AHEAD = 24 * 60 * 60;
    // Rows past a reader's MAX_ROWS_PER_READER go at most this many per
    // commit, so that a history grown far past it (ten million rows) is
    // trimmed in short steps, never in one long commit while a child waits.
    static constexpr std::size_t TRIM_STEP_ROWS = 2000;

    // The history in `store`, which must outlive it. `keepPerReader` is how
    // many rows of a reader are kept.
    explicit PlayHistory(Platform::Preferences& store, std::size_t keepPerReader = MAX_ROWS_PER_READER);

    // The history beside the app's preferences (Platform::Preferences::Default()).
    static PlayHistory Open();

    // The store could be opened and holds a file.
    bool IsAvailable() const;

    // Appends one row and trims at most TRIM_STEP_ROWS of the reader's oldest
    // past the limit; false when it was not written. Inside a transaction of
    // the store, a commit that fails later is logged.
    bool Append(const PlayRecord& record);
    // Appends every row that the history does not hold already (same reader,
    // level, stars, kind and time), all in one commit. The number added, or
    // nothing when nothing was written.
    std::optional<std::size_t> Merge(const std::vector<PlayRecord>& records);
    // Removes every row of a reader. False when it could not.
    bool Forget(const std::string& reader);

    // A reader's rows, newest first (by time, then by order of writing), at most `limit`.
    std::vector<PlayRecord> Rows(const std::string& reader, std::size_t limit = MAX_ROWS_PER_READER) const;
    // When the reader last finished a level, or nothing when never.
    std::optional<std::int64_t> LastPlayed(const std::string& reader) const;
    // How many times the reader finished a level at `since` or later (a level played twice counts twice).
    std::size_t CountSince(const std::string& reader, std::int64_t since) const;
    // How many different levels the reader finished at `since` or later.
    std::size_t CountLevelsSince(const std::string& reader, std::int64_t since) const;

    // Whether the reader has more rows than are kept (an index probe of
    // MAX_ROWS_PER_READER entries, never a count).
    bool NeedsTrim(const std::string& reader) const;
    // One step of trimming off the frame in which a level ends: at most
    // TRIM_STEP_ROWS rows, one commit. Once the reader is within its limit,
    // gives the freed space back to the device (an incremental vacuum; a
    // file of an older version is vacuumed whole once, when most of it is
    // free) and returns false; true while there is more to do.
    bool TrimStep(const std::string& reader);

    // Older versions filed the history by reader number. The first time a
    // writable store that still holds such rows is opened, they are filed
    // by identity in one transaction: each row under the identity of the
    // first reader that carries its number in `readers` (number, identity),
    // and a row whose number no reader carries is kept aside, whole, in
    // UNMATCHED_TABLE, never deleted. A move killed half way leaves the old
    // rows as they were, and the next start moves them. The number of rows
    // moved, or nothing when there was nothing to move or it failed.
    std::optional<std::size_t> FileByIdentity(const std::vector<std::pair<std::int32_t, std::string>>& readers);
    static constexpr const char* UNMATCHED_TABLE = "play_history_unmatched";

private:
    // Runs `body` as one change of the history (the table made first when
    // missing); false, logged, when it was not written.
    bool Change(const char* what, const std::function<void()>& body);
    // Deletes at most TRIM_STEP_ROWS of the reader's rows past the limit.
    void Trim(const std::string& reader);
    void Reclaim();

    Platform::Preferences* store;
    std::size_t keepPerReader;
};
