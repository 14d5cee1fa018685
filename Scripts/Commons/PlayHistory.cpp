#include "Scripts/Commons/PlayHistory.h"

#include "Platform/Core/Log.h"
#include "Platform/Persistence/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <memory>

using Platform::Preferences;
using Platform::PreferencesError;
using Platform::Statement;

namespace {
constexpr const char* TABLE =
    "CREATE TABLE IF NOT EXISTS play_history (id INTEGER PRIMARY KEY AUTOINCREMENT, reader INTEGER NOT NULL, "
    "mode INTEGER NOT NULL, chapter INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL, "
    "time INTEGER NOT NULL, kind INTEGER NOT NULL)";
constexpr const char* INDEX = "CREATE INDEX IF NOT EXISTS play_history_reader_time ON play_history (reader, time)";

Statement& BindRecord(Statement& statement, const PlayRecord& record)
{
    return statement.Bind(1, record.ReaderId)
        .Bind(2, static_cast<std::int64_t>(record.Mode))
        .Bind(3, record.Chapter)
        .Bind(4, record.Level)
        .Bind(5, record.Stars)
        .Bind(6, record.Time)
        .Bind(7, static_cast<std::int64_t>(record.Kind));
}

// True when a row was added.
bool Insert(Preferences& store, const PlayRecord& record, bool onlyNew)
{
    Statement insert = store.Prepare(onlyNew ? "INSERT INTO play_history (reader, mode, chapter, level, stars, time, kind) "
                                               "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7 WHERE NOT EXISTS (SELECT 1 FROM play_history "
                                               "WHERE reader = ?1 AND time = ?6 AND mode = ?2 AND chapter = ?3 AND level = ?4 "
                                               "AND stars = ?5 AND kind = ?7)"
                                             : "INSERT INTO play_history (reader, mode, chapter, level, stars, time, kind) "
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

// Keeps the newest `keepPerReader` rows of the reader. The index holds
// (reader, time, id) in order, so finding the first row to go walks
// `keepPerReader` index entries and touches no row; only the rows past it are deleted.
void PlayHistory::Trim(std::int32_t readerId)
{
    Statement first =
        store->Prepare("SELECT time, id FROM play_history WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT 1 OFFSET ?2", "trimming the play history");
    first.Bind(1, readerId).Bind(2, static_cast<std::int64_t>(keepPerReader));
    if (!first.Step()) {
        return;  // no more rows than are kept
    }
    store->Prepare("DELETE FROM play_history WHERE reader = ?1 AND (time < ?2 OR (time = ?2 AND id <= ?3))", "trimming the play history")
        .Bind(1, readerId)
        .Bind(2, first.Int(0))
        .Bind(3, first.Int(1))
        .Run();
}

bool PlayHistory::Append(const PlayRecord& record)
{
    return Change("saving a finished level", [&] {
        Insert(*store, record, false);
        Trim(record.ReaderId);
    });
}

std::optional<std::size_t> PlayHistory::Merge(const std::vector<PlayRecord>& records)
{
    std::size_t count = 0;
    bool done = Change("adding imported levels", [&] {
        count = 0;
        std::vector<std::int32_t> readers;
        for (const PlayRecord& record : records) {
            if (!Insert(*store, record, true)) {
                continue;
            }
            ++count;
            if (std::find(readers.begin(), readers.end(), record.ReaderId) == readers.end()) {
                readers.push_back(record.ReaderId);
            }
        }
        for (std::int32_t reader : readers) {
            Trim(reader);
        }
    });
    if (!done) {
        return std::nullopt;
    }
    return count;
}

bool PlayHistory::Forget(std::int32_t readerId)
{
    return Change("forgetting a reader", [&] {
        store->Prepare("DELETE FROM play_history WHERE reader = ?1", "forgetting a reader").Bind(1, readerId).Run();
    });
}

// The reads give nothing when the table was never made (nothing was ever
// finished) or the store cannot be read; the parents' pages then show no play.
std::vector<PlayRecord> PlayHistory::Rows(std::int32_t readerId, std::size_t limit) const
{
    std::vector<PlayRecord> rows;
    try {
        Statement select = store->Prepare("SELECT mode, chapter, level, stars, time, kind FROM play_history "
                                          "WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT ?2",
                                          "reading the play history");
        select.Bind(1, readerId).Bind(2, static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX)));
        while (select.Step()) {
            PlayRecord row;
            row.ReaderId = readerId;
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

std::optional<std::int64_t> PlayHistory::LastPlayed(std::int32_t readerId) const
{
    try {
        Statement select = store->Prepare("SELECT max(time) FROM play_history WHERE reader = ?1", "reading the play history");
        select.Bind(1, readerId);
        if (!select.Step() || select.IsNull(0)) {
            return std::nullopt;
        }
        return select.Int(0);
    } catch (const PreferencesError&) {
        return std::nullopt;
    }
}

std::size_t PlayHistory::CountSince(std::int32_t readerId, std::int64_t since) const
{
    try {
        Statement select = store->Prepare("SELECT count(*) FROM play_history WHERE reader = ?1 AND time >= ?2", "reading the play history");
        select.Bind(1, readerId).Bind(2, since);
        return select.Step() ? static_cast<std::size_t>(select.Int(0)) : 0;
    } catch (const PreferencesError&) {
        return 0;
    }
}
