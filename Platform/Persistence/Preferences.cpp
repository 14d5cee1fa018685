// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Persistence/Preferences.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <ctime>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
// Defined where flock exists; it guards both taking the lock in TakeFolderLock and letting go of
// it in the destructor, so the two must stay under the same condition.
#define STORY_HAS_FLOCK 1
#endif

namespace Platform {

namespace {
// A local static is built on the first call, so it is ready even when another file's static
// initialiser asks for it. The same holds for the listener and the injection below.
std::unique_ptr<Preferences>& DefaultStore()
{
    static std::unique_ptr<Preferences> store;
    return store;
}

std::function<void()>& CommitListener()
{
    static std::function<void()> listener;
    return listener;
}

// Called once a change is committed, by AfterChange or at the end of an outermost Transaction. The
// listener runs inside that call, so an exception from it reaches the caller although the data is
// already saved.
void Committed()
{
    if (auto& listener = CommitListener()) {
        listener();
    }
}

Preferences::FailureInjection& Injection()
{
    static Preferences::FailureInjection injection;
    return injection;
}

// SQLITE_OK is 0, so the callers' `if (int code = Injected(...))` is skipped when no injection is
// set; any other code goes to Fail as if SQLite had returned it.
int Injected(Preferences::Operation operation, const std::string& key)
{
    auto& injection = Injection();
    return injection ? injection(operation, key) : SQLITE_OK;
}

// The suffix follows the whole name instead of replacing the extension: "preferences.sqlite" and
// ".lock" give "preferences.sqlite.lock".
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix)
{
    return std::filesystem::path(file.string() + suffix);
}
}  // namespace

PreferencesError::Reason PreferencesError::ReasonOf(int sqliteCode)
{
    // The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Reason::Busy;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
        return Reason::Io;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return Reason::Corrupt;
    case SQLITE_FULL:
        return Reason::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Reason::ReadOnly;
    default:
        return Reason::Other;
    }
}

// A store that cannot be opened does not make construction throw PreferencesError: Open keeps the
// failure in openError and the first use raises it. The lock comes first because its result, in
// `access`, decides how Open opens the file.
Preferences::Preferences(const std::filesystem::path& file) : file(file)
{
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    TakeFolderLock();
    Open();
    reuseOpenError = openError.has_value();
}

Preferences::~Preferences()
{
    // The connection is closed before the lock is let go, so the next game to get the lock does
    // not meet this one's open connection.
    Close();
#ifdef STORY_HAS_FLOCK
    if (lockFile >= 0) {
        ::close(lockFile);  // also lets go of the lock
    }
#endif
}

void Preferences::TakeFolderLock()
{
#ifdef STORY_HAS_FLOCK
    if (file == ":memory:") {
        return;  // a store in memory belongs to this process alone and has no folder
    }
    // Without the lock this game cannot know that no other one writes the
    // store: whatever keeps it from the lock (a folder in its place, a
    // file system without locks) leaves the store read-only, never unguarded.
    int descriptor = ::open(WithSuffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        const int error = errno;
        access = Access::ReadOnlyFolder;
        Log::Warning(fmt::format("Preferences: the lock file of {} cannot be opened ({}); the store is only read", file.string(),
                                 std::strerror(error)));
        return;
    }
    // LOCK_NB returns at once instead of waiting for the other game to end. The lock belongs to
    // this open descriptor, so a second Preferences on the same file is refused even within one
    // process. The system drops it when the process ends, so a leftover lock file by itself blocks
    // nobody.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK) {
            access = Access::InUse;
            Log::Warning(fmt::format("Preferences: {} is in use by another game; this one only reads it", file.string()));
        } else {
            access = Access::ReadOnlyFolder;
            Log::Warning(fmt::format("Preferences: the lock of {} cannot be taken ({}); the store is only read", file.string(),
                                     std::strerror(error)));
        }
        return;
    }
    lockFile = descriptor;
#endif
}

// Leaves either a usable store with openError empty, or no connection with openError set.
// EnsureOpen relies on that pair to decide whether to try again.
void Preferences::Open()
{
    openError.reset();
    try {
        if (access == Access::ReadWrite) {
            try {
                OpenReadWrite();
                return;
            } catch (const PreferencesError& error) {
                // Only a file that cannot be written is worth a second attempt for reading; a busy
                // or corrupt one goes to the outer handler.
                if (error.GetReason() != PreferencesError::Reason::ReadOnly) {
                    throw;
                }
                Close();
                // This lasts for the life of the object: a later Open goes straight to
                // OpenReadOnly.
                access = Access::ReadOnlyFolder;
                Log::Warning(fmt::format("Preferences: {} cannot be written; it is only read", file.string()));
            }
        }
        OpenReadOnly();
    } catch (const PreferencesError& error) {
        Close();
        openError = error;  // the caller says what it means for the game
    }
}

void Preferences::OpenReadWrite()
{
    if (int code = Injected(Operation::Open, "read-write")) {
        Fail(code, "open");
    }
    sqlite3* opened = nullptr;
    int code = sqlite3_open_v2(file.string().c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection.reset(opened);  // SQLite hands back a connection to close even when opening failed
    sqlite3* db = opened;
    if (code != SQLITE_OK) {
        Fail(code, "open");
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        Fail(SQLITE_READONLY, "open");  // SQLite fell back to reading: the file cannot be written
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL keeps the old value readable until a commit is whole; FULL makes the
    // commit reach the disk before Set returns, so the newest save survives power loss.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    // Freed pages need not be zeroed: they would double what each save writes.
    Execute("PRAGMA secure_delete=OFF");
    // `value` has no declared type, so SQLite stores what is bound without converting it: text,
    // integer or real. `kind` records which one the getters may accept.
    Execute("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    hasTable = true;
}

void Preferences::OpenReadOnly()
{
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        hasTable = false;  // nothing was ever saved here: every key is absent
        return;
    }
    // A folder that cannot be written cannot hold the WAL's shared index
    // either; immutable reads the file as it stands without one.
    for (const char* options : {"mode=ro", "mode=ro&immutable=1"}) {
        // On the second round this drops the connection whose probe failed.
        Close();
        if (int code = Injected(Operation::Open, "read-only")) {
            Fail(code, "open");
        }
        char* uri = sqlite3_mprintf("file:%q?%s", file.string().c_str(), options);
        sqlite3* opened = nullptr;
        int code = sqlite3_open_v2(uri, &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        connection.reset(opened);
        sqlite3* db = opened;
        // Freed before the result is looked at, since Fail throws and would leak it.
        sqlite3_free(uri);
        if (code != SQLITE_OK) {
            Fail(code, "open");
        }
        sqlite3_busy_timeout(db, 2000);
        try {
            // sqlite3_open_v2 does not read the file yet, so this query is the first real test of
            // the mode. It also tells an existing database without the table from one that has it.
            Statement probe(*this, db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'preferences'", "open");
            probe.Step();
            hasTable = probe.Int(0) > 0;
            return;
        } catch (const PreferencesError& error) {
            const int code = error.SqliteCode() & 0xff;
            // These two codes can come from the missing shared index, so the next mode is tried.
            // Another failure, such as SQLITE_NOTADB, would not be cured by it.
            if (code != SQLITE_CANTOPEN && code != SQLITE_READONLY) {
                throw;
            }
        }
    }
    Fail(SQLITE_CANTOPEN, "open");
}

// Unlike sqlite3_close, the v2 call accepts statements that are still alive and finishes closing
// when the last of them is finalized.
void Preferences::CloseConnection::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

void Preferences::Close()
{
    connection.reset();
    hasTable = false;
}

// After a failed construction the first call throws the stored failure, and each later one runs
// Open again, so a store that was locked at start can recover. It can return with no connection: a
// read-only store whose file does not exist is not an error.
void Preferences::EnsureOpen() const
{
    // The first use after a failed construction takes that failure as it
    // is: under a lock, trying again at once would wait out the busy timeout twice.
    if (!connection && openError) {
        if (reuseOpenError) {
            reuseOpenError = false;
        } else {
            const_cast<Preferences*>(this)->Open();
        }
    }
    if (openError) {
        throw *openError;
    }
}

void Preferences::Execute(const char* sql)
{
    char* error = nullptr;
    int code = sqlite3_exec(connection.get(), sql, nullptr, nullptr, &error);
    // The message is dropped unread because Fail asks the connection for it.
    sqlite3_free(error);
    if (code != SQLITE_OK) {
        Fail(code, sql);
    }
}

void Preferences::Fail(int code, const std::string& what) const
{
    sqlite3* db = connection.get();
    // The connection's message is used only if it belongs to this code. An injected SQLITE_FULL on
    // a healthy connection gets SQLite's general text for that code, not an unrelated message.
    std::string detail = db && sqlite3_errcode(db) == code ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw PreferencesError(PreferencesError::ReasonOf(code), fmt::format("Preferences {0}: {1} failed: {2}", file.string(), what, detail), code);
}

std::optional<Preferences::Stored> Preferences::Read(const std::string& key) const
{
    EnsureOpen();
    if (int code = Injected(Operation::Read, key)) {
        Fail(code, "reading " + key);
    }
    // No file or no table means nothing was saved, so the key is absent and the getters give their
    // defaults.
    if (!connection || !hasTable) {
        return std::nullopt;
    }
    Statement statement(*this, connection.get(), "SELECT kind, value FROM preferences WHERE key = ?1", "reading " + key);
    statement.BindText(1, key);
    if (!statement.Step()) {
        return std::nullopt;
    }
    Stored stored;
    stored.kind = static_cast<Kind>(statement.Int(0));
    // The value is taken both as text and as a number; each typed getter checks `kind` before it
    // uses one of them.
    stored.text = statement.Text(1);
    stored.number = statement.Real(1);
    return stored;
}

// The gate before each change: the store must open, be writable, pass the injection and, inside a
// Transaction, still have that transaction open. It throws before any row is touched.
void Preferences::BeforeChange(const std::string& key, const std::string& what)
{
    EnsureOpen();
    if (access != Access::ReadWrite) {
        throw PreferencesError(PreferencesError::Reason::ReadOnly,
                               fmt::format("Preferences {0}: {1} failed: the store is only read", file.string(), what));
    }
    if (int code = Injected(Operation::Write, key)) {
        Fail(code, what);
    }
    // Autocommit is off between BEGIN and COMMIT, so a non-zero answer while depth is above 0
    // means the transaction is gone.
    if (depth > 0 && sqlite3_get_autocommit(connection.get())) {
        // SQLite undid the open transaction after a failure (a full disk):
        // a change now would commit alone and be reported lost with the rest.
        Fail(SQLITE_ABORT, what + " (the transaction was undone)");
    }
}

void Preferences::CheckWritable(const std::string& what) { BeforeChange(what, what); }

// A non-null `text` is stored as such; otherwise `kind` chooses between integer and real. On an
// existing key the kind is replaced along with the value, so SetInt over a string leaves no old
// kind behind.
void Preferences::Write(const std::string& key, Kind kind, const std::string* text, double number)
{
    const std::string what = "saving " + key;
    BeforeChange(key, what);
    // One statement outside a transaction is one atomic, durable commit.
    Statement statement(*this, connection.get(),
                        "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                        what);
    statement.BindText(1, key).Bind(2, static_cast<std::int64_t>(kind));
    if (text) {
        // The text outlives the statement: SQLite need not copy a long save.
        statement.BindLastingText(3, *text);
    } else if (kind == Kind::Int) {
        // The int came through a double without loss, since a double holds whole numbers up to
        // 2^53 exactly.
        statement.Bind(3, static_cast<std::int64_t>(number));
    } else {
        statement.BindReal(3, number);
    }
    statement.Run();
    AfterChange();
}

bool Preferences::HasKey(const std::string& key) const { return Read(key).has_value(); }

// A value of another kind counts as absent: after SetInt, GetString returns the default. A failed
// read throws instead of giving the default.
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const
{
    auto stored = Read(key);
    return stored && stored->kind == Kind::String ? stored->text : defaultValue;
}

int Preferences::GetInt(const std::string& key, int defaultValue) const
{
    auto stored = Read(key);
    return stored && stored->kind == Kind::Int ? static_cast<int>(stored->number) : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const
{
    auto stored = Read(key);
    return stored && stored->kind == Kind::Float ? static_cast<float>(stored->number) : defaultValue;
}

// Ignores the kind, so it also gives the text form of a number, and tells an absent key from an
// empty text.
std::optional<std::string> Preferences::GetText(const std::string& key) const
{
    auto stored = Read(key);
    if (!stored) {
        return std::nullopt;
    }
    return std::move(stored->text);
}

void Preferences::SetString(const std::string& key, const std::string& value) { Write(key, Kind::String, &value, 0.0); }
void Preferences::SetInt(const std::string& key, int value) { Write(key, Kind::Int, nullptr, value); }
void Preferences::SetFloat(const std::string& key, float value) { Write(key, Kind::Float, nullptr, value); }

void Preferences::DeleteKey(const std::string& key)
{
    const std::string what = "deleting " + key;
    BeforeChange(key, what);
    Statement statement(*this, connection.get(), "DELETE FROM preferences WHERE key = ?1", what);
    statement.BindText(1, key).Run();
    // Reached even when the key was absent, so outside a transaction the listener is told of that
    // too.
    AfterChange();
}

void Preferences::AfterChange()
{
    if (depth == 0) {
        Committed();  // inside a transaction the listener hears of it with the commit
    }
}

// Only opening is checked here, not whether the store may be written.
Statement Preferences::Prepare(const char* sql, std::string what) const
{
    EnsureOpen();
    return Statement(*this, connection.get(), sql, std::move(what));
}

// The outermost call is a real transaction and nested calls are savepoints, so an inner failure
// that the outer body catches undoes the inner part alone. An exception from the body undoes its
// level and is thrown on.
void Preferences::Transaction(const std::string& what, const std::function<void()>& body)
{
    bool writable = false;
    try {
        EnsureOpen();
        writable = connection && access == Access::ReadWrite;
    } catch (const PreferencesError&) {
        // The body's own changes fail with the reason and are reported as such.
    }
    const bool outermost = depth == 0;
    // Named by depth so that nested levels differ: the first level inside the outermost one is
    // "part1", the next "part2".
    const std::string savepoint = fmt::format("part{}", depth);
    if (writable) {
        try {
            if (outermost) {
                // IMMEDIATE takes the write lock now, so a busy database shows here, before the
                // body has run, and not at its first change.
                Execute("BEGIN IMMEDIATE");
            } else {
                Execute("SAVEPOINT " + savepoint);
            }
        } catch (const PreferencesError& error) {
            Log::Warning(fmt::format("Preferences {0}: {1} is saved in steps: {2}", file.string(), what, error.what()));
            writable = false;
        }
    }
    // depth is not raised here, so with no transaction around it each change commits and notifies
    // on its own, and WhenSaved answers at once.
    if (!writable) {
        body();
        return;
    }
    // Marks where this level's outcomes begin. With 2 queued outside and 3 added by the body, a
    // failure here tells entries 2 to 4 and leaves 0 and 1 waiting for the outer level.
    const std::size_t firstOutcome = outcomes.size();
    // Every row changed on the connection counts, the preferences' and other tables'.
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(connection.get());
    ++depth;
    try {
        body();
    } catch (const PreferencesError& error) {
        // Lowered before Undo, because the outcomes it calls may use this store again and must see
        // the depth outside this level.
        --depth;
        Undo(outermost, savepoint, firstOutcome, error);
        throw;
    } catch (...) {
        --depth;
        Undo(outermost, savepoint, firstOutcome,
             PreferencesError(PreferencesError::Reason::Other, fmt::format("Preferences {0}: {1} was undone", file.string(), what)));
        throw;
    }
    --depth;
    try {
        if (!outermost) {
            Execute("RELEASE " + savepoint);
            // The outcomes stay queued: the inner changes are durable only when the outermost
            // COMMIT succeeds, and that call reports them.
            return;
        }
        if (int code = Injected(Operation::Commit, what)) {
            Fail(code, what);
        }
        Execute("COMMIT");
    } catch (const PreferencesError& error) {
        Undo(outermost, savepoint, outermost ? 0 : firstOutcome, error);
        throw;
    }
    Tell(0, nullptr);
    // A body that changed no row commits without waking the listener.
    if (sqlite3_total_changes64(connection.get()) != changesBefore) {
        Committed();
    }
}

void Preferences::Undo(bool outermost, const std::string& savepoint, std::size_t firstOutcome, const PreferencesError& failure)
{
    // SQLite may have undone the whole transaction already (a full disk); then there is nothing left to roll back.
    if (!sqlite3_get_autocommit(connection.get())) {
        // ROLLBACK TO undoes the changes but keeps the savepoint on SQLite's stack; RELEASE
        // removes it. The result is ignored so that the first failure is the one reported.
        std::string sql = outermost ? "ROLLBACK" : fmt::format("ROLLBACK TO {0}; RELEASE {0}", savepoint);
        sqlite3_exec(connection.get(), sql.c_str(), nullptr, nullptr, nullptr);
    }
    Tell(firstOutcome, &failure);
}

void Preferences::Tell(std::size_t firstOutcome, const PreferencesError* failure)
{
    // Moved out of the queue before the calls, because an outcome may call WhenSaved or
    // Transaction, which change `outcomes` and would break the loop.
    std::vector<std::function<void(const PreferencesError*)>> told(outcomes.begin() + static_cast<std::ptrdiff_t>(firstOutcome), outcomes.end());
    outcomes.resize(firstOutcome);
    for (auto& outcome : told) {
        outcome(failure);
    }
}

void Preferences::WhenSaved(std::function<void(const PreferencesError* failure)> outcome)
{
    if (depth > 0) {
        outcomes.push_back(std::move(outcome));
    } else {
        // Outside a transaction the earlier changes are already committed; null means success.
        outcome(nullptr);
    }
}

// Returns the new path of the old file, or an empty path when there was none. It needs write
// access, so a game that did not get the lock cannot move the file from under the one that holds
// it.
std::filesystem::path Preferences::SetAside()
{
    if (access != Access::ReadWrite) {
        throw PreferencesError(PreferencesError::Reason::ReadOnly,
                               fmt::format("Preferences {0}: the store is only read; nothing was moved", file.string()));
    }
    // An open connection would go on using the renamed file.
    Close();
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The format yields 17 characters and the NUL.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::filesystem::path aside = WithSuffix(file, fmt::format(".unreadable-{}", stamp));
    std::error_code error;
    // A second move within the same second gets "-2" after the stamp, a third "-3", so an earlier
    // copy is not overwritten.
    for (int copy = 2; std::filesystem::exists(aside, error); ++copy) {
        aside = WithSuffix(file, fmt::format(".unreadable-{}-{}", stamp, copy));
    }
    std::filesystem::path moved;
    if (std::filesystem::exists(file, error)) {
        std::filesystem::rename(file, aside, error);
        if (error) {
            // The old file is still in place, so it is opened again before the failure is
            // reported.
            Open();
            throw PreferencesError(PreferencesError::Reason::Io,
                                   fmt::format("Preferences {0}: moving it aside failed: {1}", file.string(), error.message()));
        }
        moved = aside;
    }
    // The journal belongs to the old file; it goes with it so the new store starts clean.
    for (const char* journal : {"-wal", "-shm"}) {
        if (std::filesystem::exists(WithSuffix(file, journal), error)) {
            // SQLite looks for the journal under the database's name plus "-wal", so it must take
            // the moved file's new name to remain usable with it.
            std::filesystem::rename(WithSuffix(file, journal), WithSuffix(aside, journal), error);
        }
    }
    // Creates the new, empty store. If that fails, the reason waits in openError for the next use
    // and is not thrown here.
    Open();
    if (!moved.empty()) {
        Log::Warning(fmt::format("Preferences: the unreadable {0} was moved to {1}; a new store was started", file.string(), moved.string()));
    }
    return moved;
}

// Opened on first use. The reference holds until SetDefault replaces the store.
Preferences& Preferences::Default()
{
    auto& store = DefaultStore();
    if (!store) {
        store = std::make_unique<Preferences>(Application::DataDirectory() / "preferences.sqlite");
    }
    return *store;
}

// The old store is destroyed here, which closes it and releases its lock. The new one was built
// before that, so if both name the same file it was refused the lock and only reads. Null makes
// the next Default open the standard file again.
void Preferences::SetDefault(std::unique_ptr<Preferences> preferences) { DefaultStore() = std::move(preferences); }

// Applies to every store in the process, not to one object; an empty function turns it off.
void Preferences::SetFailureInjection(FailureInjection injection) { Injection() = std::move(injection); }
void Preferences::SetCommitListener(std::function<void()> listener) { CommitListener() = std::move(listener); }

}  // namespace Platform
