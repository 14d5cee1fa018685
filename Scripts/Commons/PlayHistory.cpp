// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/PlayHistory.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Persistence/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <memory>

using Platform::Preferences;
using Platform::PreferencesError;
using Platform::Statement;

namespace {
// The history by identity. The table of the versions that filed it by
// reader number, play_history, is read once, by FileByIdentity.
constexpr const char* TABLE =
    "CREATE TABLE IF NOT EXISTS reader_history (id INTEGER PRIMARY KEY AUTOINCREMENT, reader TEXT NOT NULL, "
    "mode INTEGER NOT NULL, chapter INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL, "
    "time INTEGER NOT NULL, kind INTEGER NOT NULL)";
constexpr const char* INDEX = "CREATE INDEX IF NOT EXISTS reader_history_reader_time ON reader_history (reader, time)";

Statement& BindRecord(Statement& statement, const PlayRecord& record)
{
    return statement.BindText(1, record.Reader)
        .Bind(2, static_cast<std::int64_t>(record.Mode))
        .Bind(3, record.Chapter)
        .Bind(4, record.Level)
        .Bind(5, record.Stars)
        .Bind(6, record.Time)
        .Bind(7, static_cast<std::int64_t>(record.Kind));
}

// The latest time a row may hold when it is read: a day of clock
// differences past now. A later one (a clock set wrong, a damaged file)
// would count as "this week" for ever; it is left out of every read.
std::int64_t Latest() { return Platform::WallClock::Current().Now() + PlayHistory::LATEST_AHEAD; }

// True when a row was added.
bool Insert(Preferences& store, const PlayRecord& record, bool onlyNew)
{
    Statement insert = store.Prepare(onlyNew ? "INSERT INTO reader_history (reader, mode, chapter, level, stars, time, kind) "
                                               "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7 WHERE NOT EXISTS (SELECT 1 FROM reader_history "
                                               "WHERE reader = ?1 AND time = ?6 AND mode = ?2 AND chapter = ?3 AND level = ?4 "
                                               "AND stars = ?5 AND kind = ?7)"
                                             : "INSERT INTO reader_history (reader, mode, chapter, level, stars, time, kind) "
                                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                                     "adding a finished level");
    BindRecord(insert, record).Run();
    return insert.Changes() > 0;
}
}  // namespace

PlayHistory::PlayHistory(Preferences& store, std::size_t keepPerReader) : store(&store), keepPerReader(keepPerReader) {}

PlayHistory PlayHistory::Open() { return PlayHistory(Preferences::Default()); }

bool PlayHistory::IsAvailable() const
{
    try {
        // A store only read where nothing was saved yet has no file: an empty statement.
        return store->Prepare("SELECT 1", "opening the play history").Step();
    } catch (const PreferencesError&) {
        return false;
    }
}

bool PlayHistory::Change(const char* what, const std::function<void()>& body)
{
    try {
        store->CheckWritable(what);
        store->Transaction(what, [&] {
            store->Prepare(TABLE, what).Run();
            store->Prepare(INDEX, what).Run();
            body();
        });
    } catch (const PreferencesError& error) {
        Platform::Log::Warning(fmt::format("Play history: {0} failed: {1}", what, error.what()));
        return false;
    }
    // Inside the store's open transaction the row is only on its way.
    store->WhenSaved([what = std::string(what)](const PreferencesError* failure) {
        if (failure) {
            Platform::Log::Warning(fmt::format("Play history: {0} was not kept: {1}", what, failure->what()));
        }
    });
    return true;
}

// Deletes the oldest of the reader's rows past the newest `keepPerReader`,
// at most TRIM_STEP_ROWS of them. The index holds (reader, time, id) in
// order, so finding the first row to go walks `keepPerReader` index entries
// and touches no row, and the rows that go are read off the index too.
void PlayHistory::Trim(const std::string& reader)
{
    Statement first =
        store->Prepare("SELECT time, id FROM reader_history WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT 1 OFFSET ?2", "trimming the play history");
    first.BindText(1, reader).Bind(2, static_cast<std::int64_t>(keepPerReader));
    if (!first.Step()) {
        return;  // no more rows than are kept
    }
    store->Prepare("DELETE FROM reader_history WHERE id IN (SELECT id FROM reader_history WHERE reader = ?1 AND "
                   "(time < ?2 OR (time = ?2 AND id <= ?3)) ORDER BY time, id LIMIT ?4)",
                   "trimming the play history")
        .BindText(1, reader)
        .Bind(2, first.Int(0))
        .Bind(3, first.Int(1))
        .Bind(4, static_cast<std::int64_t>(TRIM_STEP_ROWS))
        .Run();
}

bool PlayHistory::NeedsTrim(const std::string& reader) const
{
    try {
        Statement probe = store->Prepare("SELECT 1 FROM reader_history WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT 1 OFFSET ?2",
                                         "reading the play history");
        probe.BindText(1, reader).Bind(2, static_cast<std::int64_t>(keepPerReader));
        return probe.Step();
    } catch (const PreferencesError&) {
        return false;
    }
}

bool PlayHistory::TrimStep(const std::string& reader)
{
    if (!NeedsTrim(reader)) {
        Reclaim();
        return false;
    }
    return Change("trimming the play history", [&] { Trim(reader); });
}

// Gives the pages that trimming freed back to the device.
void PlayHistory::Reclaim()
{
    if (store->InTransaction() || !store->IsWritable()) {
        return;
    }
    try {
        auto number = [&](const char* pragma) {
            Statement read = store->Prepare(pragma, "reclaiming the play history's space");
            return read.Step() ? read.Int(0) : 0;
        };
        const std::int64_t free = number("PRAGMA freelist_count");
        if (free == 0) {
            return;
        }
        if (number("PRAGMA auto_vacuum") == 2) {
            store->Prepare("PRAGMA incremental_vacuum", "reclaiming the play history's space").Run();
        } else if (free >= 256 && free * 2 >= number("PRAGMA page_count")) {
            // A file made before it vacuumed itself: rewritten once, when
            // most of it is free (the cost is that of what is still there),
            // and incremental from then on.
            store->Prepare("PRAGMA auto_vacuum = INCREMENTAL", "reclaiming the play history's space").Run();
            store->Prepare("VACUUM", "reclaiming the play history's space").Run();
        } else {
            return;
        }
        // The file itself shrinks when the journal is copied back into it.
        store->Prepare("PRAGMA wal_checkpoint(TRUNCATE)", "reclaiming the play history's space").Run();
    } catch (const PreferencesError& error) {
        Platform::Log::Warning(fmt::format("Play history: the space freed could not be given back: {0}", error.what()));
    }
}

bool PlayHistory::Append(const PlayRecord& record)
{
    return Change("saving a finished level", [&] {
        Insert(*store, record, false);
        Trim(record.Reader);
    });
}

std::optional<std::size_t> PlayHistory::Merge(const std::vector<PlayRecord>& records)
{
    std::size_t count = 0;
    bool done = Change("adding imported levels", [&] {
        count = 0;
        std::vector<std::string> readers;
        for (const PlayRecord& record : records) {
            if (!Insert(*store, record, true)) {
                continue;
            }
            ++count;
            if (std::find(readers.begin(), readers.end(), record.Reader) == readers.end()) {
                readers.push_back(record.Reader);
            }
        }
        for (const std::string& reader : readers) {
            Trim(reader);
        }
    });
    if (!done) {
        return std::nullopt;
    }
    return count;
}

bool PlayHistory::Forget(const std::string& reader)
{
    return Change("forgetting a reader", [&] {
        store->Prepare("DELETE FROM reader_history WHERE reader = ?1", "forgetting a reader").BindText(1, reader).Run();
    });
}

std::optional<std::size_t> PlayHistory::FileByIdentity(const std::vector<std::pair<std::int32_t, std::string>>& readers)
{
    try {
        Statement old = store->Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'play_history'", "moving the play history");
        if (!old.Step() || !store->IsWritable()) {
            return std::nullopt;  // moved already, never written, or not ours to move now
        }
    } catch (const PreferencesError&) {
        return std::nullopt;
    }
    std::size_t moved = 0;
    bool done = Change("moving the play history to identities", [&] {
        moved = 0;
        std::vector<std::int32_t> numbers;
        for (const auto& [number, identity] : readers) {
            if (std::find(numbers.begin(), numbers.end(), number) != numbers.end()) {
                continue;  // readers that shared a number shared its rows: the first keeps them
            }
            numbers.push_back(number);
            Statement move = store->Prepare("INSERT INTO reader_history (reader, mode, chapter, level, stars, time, kind) "
                                            "SELECT ?1, mode, chapter, level, stars, time, kind FROM play_history WHERE reader = ?2 ORDER BY id",
                                            "moving the play history to identities");
            move.BindText(1, identity).Bind(2, number).Run();
            moved += static_cast<std::size_t>(move.Changes());
        }
        // What no reader carries stays as it was, under its own table.
        std::string matched;
        for (std::int32_t number : numbers) {
            matched += fmt::format("{0}{1}", matched.empty() ? "" : ",", number);
        }
        store->Prepare(fmt::format("CREATE TABLE IF NOT EXISTS {0} AS SELECT * FROM play_history WHERE 0", UNMATCHED_TABLE).c_str(),
                       "keeping unmatched history aside")
            .Run();
        store->Prepare(fmt::format("INSERT INTO {0} SELECT * FROM play_history WHERE reader NOT IN ({1})", UNMATCHED_TABLE, matched).c_str(),
                       "keeping unmatched history aside")
            .Run();
        store->Prepare("DROP TABLE play_history", "moving the play history to identities").Run();
    });
    if (!done) {
        return std::nullopt;
    }
    Platform::Log::Info(fmt::format("Play history: {0} rows filed by the readers' identities", moved));
    return moved;
}

// The reads give nothing when the table was never made (nothing was ever
// finished) or the store cannot be read; the parents' pages then show no play.
std::vector<PlayRecord> PlayHistory::Rows(const std::string& reader, std::size_t limit) const
{
    std::vector<PlayRecord> rows;
    try {
        Statement select = store->Prepare("SELECT mode, chapter, level, stars, time, kind FROM reader_history "
                                          "WHERE reader = ?1 AND time <= ?3 ORDER BY time DESC, id DESC LIMIT ?2",
                                          "reading the play history");
        select.BindText(1, reader).Bind(2, static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX))).Bind(3, Latest());
        while (select.Step()) {
            PlayRecord row;
            row.Reader = reader;
            row.Mode = static_cast<GameMode>(select.Int(0));
            row.Chapter = static_cast<std::int32_t>(select.Int(1));
            row.Level = static_cast<std::int32_t>(select.Int(2));
            row.Stars = static_cast<std::int32_t>(select.Int(3));
            row.Time = select.Int(4);
            row.Kind = static_cast<LevelType>(select.Int(5));
            rows.push_back(row);
        }
    } catch (const PreferencesError&) {
        return {};
    }
    return rows;
}

std::optional<std::int64_t> PlayHistory::LastPlayed(const std::string& reader) const
{
    try {
        Statement select = store->Prepare("SELECT max(time) FROM reader_history WHERE reader = ?1 AND time <= ?2", "reading the play history");
        select.BindText(1, reader).Bind(2, Latest());
        if (!select.Step() || select.IsNull(0)) {
            return std::nullopt;
        }
        return select.Int(0);
    } catch (const PreferencesError&) {
        return std::nullopt;
    }
}

std::size_t PlayHistory::CountLevelsSince(const std::string& reader, std::int64_t since) const
{
    try {
        Statement select = store->Prepare(
            "SELECT count(*) FROM (SELECT DISTINCT mode, chapter, level FROM reader_history WHERE reader = ?1 AND time >= ?2 AND time <= ?3)",
            "reading the play history");
        select.BindText(1, reader).Bind(2, since).Bind(3, Latest());
        return select.Step() ? static_cast<std::size_t>(select.Int(0)) : 0;
    } catch (const PreferencesError&) {
        return 0;
    }
}

std::size_t PlayHistory::CountSince(const std::string& reader, std::int64_t since) const
{
    try {
        Statement select = store->Prepare("SELECT count(*) FROM reader_history WHERE reader = ?1 AND time >= ?2 AND time <= ?3", "reading the play history");
        select.BindText(1, reader).Bind(2, since).Bind(3, Latest());
        return select.Step() ? static_cast<std::size_t>(select.Int(0)) : 0;
    } catch (const PreferencesError&) {
        return 0;
    }
}
