#pragma once

#include "Scripts/Model/GameMode.h"
#include "Scripts/Model/LevelType.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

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

// Every finished level of every reader, in its own table of the
// preferences' SQLite file, beside the saved map (which it never touches).
// Each append is one durable commit (WAL, synchronous=FULL). Only the
// newest MAX_ROWS_PER_READER rows of a reader are kept. The game writes it
// when a level ends and reads it only on the parents' pages, never while a
// child plays.
//
// A file that cannot be opened or written makes the history unavailable:
// appends give false (logged), queries give nothing. It never throws.
class PlayHistory {
public:
    static constexpr std::size_t MAX_ROWS_PER_READER = 10000;

    // The history in `file` (made when it is missing and `writable`).
    // `keepPerReader` is how many rows of a reader are kept.
    PlayHistory(const std::filesystem::path& file, bool writable, std::size_t keepPerReader = MAX_ROWS_PER_READER);
    ~PlayHistory();
    PlayHistory(PlayHistory&&) noexcept;
    PlayHistory& operator=(PlayHistory&&) noexcept;

    // The history beside the app's preferences (Platform::Preferences::Default()),
    // only read when that store may only be read.
    static PlayHistory Open();

    bool IsAvailable() const;

    // Appends one row; false when it was not written.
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
    class Connection;
    std::unique_ptr<Connection> connection;
    std::size_t keepPerReader;
};
