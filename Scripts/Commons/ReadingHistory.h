// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Preferences;
}

// One reading aloud the game listened to, as it is kept: never the sound.
struct ReadingRecord {
    std::string Reader;  // the reader's lasting identity (User::Identity)
    std::int64_t Time = 0;  // seconds since 1970-01-01 00:00 UTC (Platform::WallClock)
    std::int32_t Words = 0;
    std::int32_t Read = 0;  // read right
    std::int32_t Helped = 0;
    std::int32_t Skipped = 0;
    double Seconds = 0.0;
    double WordsCorrectPerMinute = 0.0;
    std::vector<std::string> HelpedWords;  // as written, for "the words most often helped"

    friend bool operator==(const ReadingRecord&, const ReadingRecord&) = default;
};

// Every reading of every reader, filed by the reader's lasting identity, in
// a table of its own beside the preferences and the play history (so that
// it needs no change to theirs), on the store's own connection. Each reading
// is one durable commit; only the newest MAX_ROWS_PER_READER of a reader
// are kept. A store that cannot be opened or written makes it unavailable:
// Append gives false (logged), Rows gives nothing. It never throws.
class ReadingHistory {
public:
    static constexpr std::size_t MAX_ROWS_PER_READER = 1000;

    explicit ReadingHistory(Platform::Preferences& store) : store(&store) {}
    static ReadingHistory Open();

    bool Append(const ReadingRecord& record);
    // A reader's readings, newest first, at most `limit`.
    std::vector<ReadingRecord> Rows(const std::string& reader, std::size_t limit = MAX_ROWS_PER_READER) const;

    // What the parents' page shows of a reader's readings (newest first):
    // words correct per minute over the last `last` of them, and the words
    // helped most often over all of them, most first (ties in the text's
    // order of first help), at most `top`.
    struct Fluency {
        std::size_t readings = 0;
        double wordsCorrectPerMinute = 0.0;
        std::vector<std::string> mostHelped;
    };
    static Fluency Summary(const std::vector<ReadingRecord>& newestFirst, std::size_t last = 5, std::size_t top = 3);

private:
    Platform::Preferences* store;
};
