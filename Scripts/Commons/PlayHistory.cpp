/*
 * Stores finished levels as rows of an SQLite table and answers queries about one reader at a
 * time. A Connection opens the file and, when writable, makes the table; if that fails its db
 * stays null. Changes run inside Connection::Transaction, which commits all of them or none, and
 * readers who gained rows are trimmed in the same transaction. Queries prepare a Statement
 * directly and give an empty result when there is no db.
 */
#include "Scripts/Commons/PlayHistory.h"

#include "Platform/Core/Log.h"
#include "Platform/Persistence/Preferences.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace {
// A prepared statement that finalises itself.
class Statement {
public:
    // With a null db nothing is prepared and code stays SQLITE_ERROR, so Step gives an error
    // without calling SQLite.
    Statement(sqlite3* db, const char* sql)
    {
        if (db) {
            code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ready() const { return statement && code == SQLITE_OK; }
    // SQLite numbers parameters from 1 but result columns from 0, so Bind and Column count
    // differently.
    void Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement, index, value); }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return Ready() ? sqlite3_step(statement) : SQLITE_ERROR; }
    std::int64_t Column(int index) const { return sqlite3_column_int64(statement, index); }
    int ColumnType(int index) const { return sqlite3_column_type(statement, index); }

private:
    sqlite3_stmt* statement = nullptr;
    int code = SQLITE_ERROR;
};

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS play_history (id INTEGER PRIMARY KEY AUTOINCREMENT, reader INTEGER NOT NULL, "
    "mode INTEGER NOT NULL, chapter INTEGER NOT NULL, level INTEGER NOT NULL, stars INTEGER NOT NULL, "
    "time INTEGER NOT NULL, kind INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS play_history_reader_time ON play_history (reader, time)";

// These numbers are the ?1 to ?7 of both statements in Insert; a change of order here must be made
// in both texts.
void BindRecord(Statement& statement, const PlayRecord& record)
{
    statement.Bind(1, record.ReaderId);
    statement.Bind(2, static_cast<std::int64_t>(record.Mode));
    statement.Bind(3, record.Chapter);
    statement.Bind(4, record.Level);
    statement.Bind(5, record.Stars);
    statement.Bind(6, record.Time);
    statement.Bind(7, static_cast<std::int64_t>(record.Kind));
}
}  // namespace

// The open file; null `db` when it could not be opened.
class PlayHistory::Connection {
public:
    Connection(const std::filesystem::path& file, bool writable) : file(file), writable(writable)
    {
        std::error_code missing;
        // The in-memory name is no file on disk, so it skips this check. With the error_code,
        // exists does not throw, and a path that cannot be examined counts as missing.
        if (!writable && file != ":memory:" && !std::filesystem::exists(file, missing)) {
            return;  // nothing was ever saved here: the history is empty
        }
        int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        int code = sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr);
        if (code != SQLITE_OK) {
            Fail("open", code);
            // SQLite can hand back a handle even when opening fails, so it is closed, but only
            // after Fail has read its message.
            Close();
            return;
        }
        // Waits up to 2000 ms for a lock held by another connection before a call gives
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db, 2000);
        // The steps run in this order and stop at the first failure, after which the closed db
        // makes IsAvailable false. A read-only connection skips them, since it could not create
        // the table.
        if (writable && !(Execute("PRAGMA journal_mode=WAL") && Execute("PRAGMA synchronous=FULL") && Execute(SCHEMA))) {
            Close();
        }
    }
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Execute(const char* sql)
    {
        int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) {
            Fail(sql, code);
            return false;
        }
        return true;
    }
    // Runs `body` between BEGIN IMMEDIATE and COMMIT; rolls back when it gives false.
    template <class F>
    bool Transaction(const char* what, F&& body)
    {
        if (!db || !writable) {
            Platform::Log::Warning(fmt::format("Play history: {0} skipped: the history may not be written", what));
            return false;
        }
        // IMMEDIATE takes the write lock at once, so a file that stays busy fails here, before the
        // body has changed a row.
        if (!Execute("BEGIN IMMEDIATE")) {
            return false;
        }
        // A failed COMMIT can leave the transaction open, so it is rolled back just like a body
        // that gave false.
        if (!body() || !Execute("COMMIT")) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        // Reached only after COMMIT has succeeded, so changes that were rolled back are not
        // announced.
        Platform::Preferences::AnnounceCommit();
        return true;
    }
    void Fail(const std::string& what, int code) const
    {
        // The detailed message of db is used only while its last error is this very code;
        // otherwise it would describe another failure, and the general text for the code is taken.
        Platform::Log::Warning(fmt::format("Play history {0}: {1} failed: {2}", file.string(), what,
                                           db && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
    }
    // Closing a null handle does nothing, so setting db to null lets the destructor call this
    // again after a failed open.
    void Close()
    {
        sqlite3_close(db);
        db = nullptr;
    }

    std::filesystem::path file;
    bool writable;
    sqlite3* db = nullptr;
};

PlayHistory::PlayHistory(const std::filesystem::path& file, bool writable, std::size_t keepPerReader)
    : connection(std::make_unique<Connection>(file, writable)), keepPerReader(keepPerReader)
{
}

PlayHistory::~PlayHistory() = default;
PlayHistory::PlayHistory(PlayHistory&&) noexcept = default;
PlayHistory& PlayHistory::operator=(PlayHistory&&) noexcept = default;

PlayHistory PlayHistory::Open()
{
    auto& store = Platform::Preferences::Default();
    return PlayHistory(store.File(), store.IsWritable());
}

bool PlayHistory::IsAvailable() const { return connection->db != nullptr; }

namespace {
// With onlyNew, a row equal in all seven values makes the SELECT empty. The statement still ends
// in SQLITE_DONE, so the result is true and only `added` shows that nothing was written.
bool Insert(sqlite3* db, const PlayRecord& record, bool onlyNew, bool& added)
{
    Statement insert(db, onlyNew ? "INSERT INTO play_history (reader, mode, chapter, level, stars, time, kind) "
                                   "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7 WHERE NOT EXISTS (SELECT 1 FROM play_history "
                                   "WHERE reader = ?1 AND time = ?6 AND mode = ?2 AND chapter = ?3 AND level = ?4 "
                                   "AND stars = ?5 AND kind = ?7)"
                                 : "INSERT INTO play_history (reader, mode, chapter, level, stars, time, kind) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    BindRecord(insert, record);
    if (insert.Step() != SQLITE_DONE) {
        return false;
    }
    added = sqlite3_changes(db) > 0;
    return true;
}

// Keeps the newest `keep` rows of the reader.
bool Trim(sqlite3* db, std::int32_t readerId, std::size_t keep)
{
    // Rows of equal time are ranked by id, so the later write stays. With keep 2 and times 10, 20
    // and 20, the row at 10 is deleted.
    Statement trim(db, "DELETE FROM play_history WHERE reader = ?1 AND id NOT IN "
                       "(SELECT id FROM play_history WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT ?2)");
    trim.Bind(1, readerId);
    trim.Bind(2, static_cast<std::int64_t>(keep));
    return trim.Step() == SQLITE_DONE;
}
}  // namespace

bool PlayHistory::Append(const PlayRecord& record)
{
    sqlite3* db = connection->db;
    return connection->Transaction("saving a finished level", [&] {
        bool added = false;
        // Both steps share one transaction, so a failed trim takes the new row back as well.
        if (!Insert(db, record, false, added) || !Trim(db, record.ReaderId, keepPerReader)) {
            connection->Fail("saving a finished level", sqlite3_errcode(db));
            return false;
        }
        return true;
    });
}

std::optional<std::size_t> PlayHistory::Merge(const std::vector<PlayRecord>& records)
{
    sqlite3* db = connection->db;
    std::size_t count = 0;
    std::vector<std::int32_t> readers;
    bool done = connection->Transaction("adding imported levels", [&] {
        for (const PlayRecord& record : records) {
            bool added = false;
            // The check for an equal row also sees rows inserted earlier in this transaction, so a
            // record listed twice is added once.
            if (!Insert(db, record, true, added)) {
                connection->Fail("adding imported levels", sqlite3_errcode(db));
                return false;
            }
            count += added ? 1 : 0;
            // Only readers who gained a row can have grown past the limit, and each is listed once
            // so that one trim after all inserts is enough.
            if (added && std::find(readers.begin(), readers.end(), record.ReaderId) == readers.end()) {
                readers.push_back(record.ReaderId);
            }
        }
        for (std::int32_t reader : readers) {
            if (!Trim(db, reader, keepPerReader)) {
                connection->Fail("adding imported levels", sqlite3_errcode(db));
                return false;
            }
        }
        return true;
    });
    if (!done) {
        // The count may have grown before the rollback, so it is not given out.
        return std::nullopt;
    }
    return count;
}

bool PlayHistory::Forget(std::int32_t readerId)
{
    sqlite3* db = connection->db;
    return connection->Transaction("forgetting a reader", [&] {
        Statement remove(db, "DELETE FROM play_history WHERE reader = ?1");
        remove.Bind(1, readerId);
        if (remove.Step() != SQLITE_DONE) {
            connection->Fail("forgetting a reader", sqlite3_errcode(db));
            return false;
        }
        return true;
    });
}

std::vector<PlayRecord> PlayHistory::Rows(std::int32_t readerId, std::size_t limit) const
{
    std::vector<PlayRecord> rows;
    Statement select(connection->db, "SELECT mode, chapter, level, stars, time, kind FROM play_history "
                                     "WHERE reader = ?1 ORDER BY time DESC, id DESC LIMIT ?2");
    select.Bind(1, readerId);
    // A size_t above INT64_MAX would turn negative in the cast, and SQLite takes a negative LIMIT
    // as no limit at all.
    select.Bind(2, static_cast<std::int64_t>(std::min<std::size_t>(limit, INT64_MAX)));
    // The loop ends on an error as it does after the last row, so an unavailable history gives an
    // empty list.
    while (select.Step() == SQLITE_ROW) {
        PlayRecord row;
        row.ReaderId = readerId;
        row.Mode = static_cast<GameMode>(select.Column(0));
        row.Chapter = static_cast<std::int32_t>(select.Column(1));
        row.Level = static_cast<std::int32_t>(select.Column(2));
        row.Stars = static_cast<std::int32_t>(select.Column(3));
        row.Time = select.Column(4);
        row.Kind = static_cast<LevelType>(select.Column(5));
        rows.push_back(row);
    }
    return rows;
}

std::optional<std::int64_t> PlayHistory::LastPlayed(std::int32_t readerId) const
{
    Statement select(connection->db, "SELECT max(time) FROM play_history WHERE reader = ?1");
    select.Bind(1, readerId);
    // max() over no rows still yields one row, holding NULL. The type check tells that apart from
    // a stored time of 0, which Column would also give for NULL.
    if (select.Step() != SQLITE_ROW || select.ColumnType(0) == SQLITE_NULL) {
        return std::nullopt;
    }
    return select.Column(0);
}

std::size_t PlayHistory::CountSince(std::int32_t readerId, std::int64_t since) const
{
    Statement select(connection->db, "SELECT count(*) FROM play_history WHERE reader = ?1 AND time >= ?2");
    select.Bind(1, readerId);
    select.Bind(2, since);
    // A query that fails counts as 0, the same as a reader without matching rows.
    return select.Step() == SQLITE_ROW ? static_cast<std::size_t>(select.Column(0)) : 0;
}
