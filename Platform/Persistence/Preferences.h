// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Persistence/Statement.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace Platform {

// A read or a write of the preferences that did not happen. A key that is
// simply not there is no error: the getters give their default for it.
class PreferencesError : public std::runtime_error {
public:
    enum class Reason {
        Busy,      // another process holds the file past the busy timeout
        Io,        // the device failed to read or write
        Corrupt,   // the file is not a readable database
        Full,      // no space left
        ReadOnly,  // the store may not be written (read-only folder, another game)
        Other,
    };
    PreferencesError(Reason reason, const std::string& message, int sqliteCode = 0)
        : std::runtime_error(message), reason(reason), sqliteCode(sqliteCode)
    {
    }
    Reason GetReason() const { return reason; }
    // SQLite's result code, or 0 when SQLite did not fail.
    int SqliteCode() const { return sqliteCode; }
    // The reason of an SQLite result code.
    static Reason ReasonOf(int sqliteCode);

private:
    Reason reason;
    int sqliteCode;
};

// The device's key-value preferences: strings, 32-bit integers and floats
// under string keys, in one SQLite file. Every Set is its own committed
// transaction (WAL, synchronous=FULL): a process killed at any moment leaves
// each key with its old or its new value, never a torn one. Changes made
// inside Transaction are committed together instead.
//
// The file's one connection also serves other tables beside the
// preferences (Prepare, Transaction): a second connection to the same file
// would be refused where SQLite locks files exclusively (the browser).
//
// Opening never throws for a file that cannot be read: the store remembers
// why, each read or write tries to open it again and throws that
// PreferencesError while it still fails. Only one process writes a folder's
// store: a second one (it finds the advisory lock file taken) opens it
// read-only, as does one whose folder cannot be written.
class Preferences {
public:
    enum class Access {
        ReadWrite,
        ReadOnlyFolder,  // the data folder or the file cannot be written
        InUse,           // another game holds the folder's lock
    };
    // Where a test can make an operation fail as SQLite would.
    enum class Operation { Open, Read, Write, Commit };
    // Returns an SQLite result code to fail the operation with, or 0. `key`
    // is the key read or written, for Open the mode ("read-write" or
    // "read-only"), for Write and Commit of a transaction what it does.
    using FailureInjection = std::function<int(Operation operation, const std::string& key)>;

    explicit Preferences(const std::filesystem::path& file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Each throws PreferencesError when the store cannot be read.
    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // The stored value as text whatever its kind (a number as its decimal
    // text), or nothing when the key is absent.
    std::optional<std::string> GetText(const std::string& key) const;
    // Each throws PreferencesError when the value could not be written.
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);

    // A statement on the store's connection, for tables of its own beside
    // the preferences; `what` names it in error messages. Throws
    // PreferencesError when the store cannot be read or the SQL is wrong.
    // A store only read, where nothing was ever saved, gives an empty statement.
    Statement Prepare(const char* sql, std::string what) const;
    // Throws PreferencesError unless a change called `what` may be made now.
    void CheckWritable(const std::string& what);

    // Runs `body` so that every change it makes reaches the file in one
    // commit, or none does. Inside another transaction it is a part of that
    // one which is undone alone when its body throws. What `body` throws is
    // thrown on after its changes were undone; a failed commit undoes them
    // all and throws its PreferencesError. When the store cannot be written
    // or a transaction cannot begin, `body` runs as it is and each change
    // commits (or fails) on its own.
    void Transaction(const std::string& what, const std::function<void()>& body);
    bool InTransaction() const { return depth > 0; }
    // Calls `outcome` once the changes made so far are in the file (null)
    // or lost (why): at once outside a transaction, at the end of the one
    // that is open inside one. `outcome` must not throw.
    void WhenSaved(std::function<void(const PreferencesError* failure)> outcome);

    const std::filesystem::path& File() const { return file; }
    Access GetAccess() const { return access; }
    bool IsWritable() const { return access == Access::ReadWrite; }
    // Why the file could not be opened the last time it was tried.
    const std::optional<PreferencesError>& OpenError() const { return openError; }

    // Moves the file (and its journal) aside under a dated name beside it,
    // never deleting it, and starts an empty store in its place. Returns
    // where the file went (empty when there was none); throws
    // PreferencesError when the store is not writable or the move fails.
    std::filesystem::path SetAside();

    // The app's store, in Application::DataDirectory() unless one was set.
    static Preferences& Default();
    // Replaces the app's store (tests, --data-dir); null reopens the default.
    static void SetDefault(std::unique_ptr<Preferences> preferences);
    // Process-wide; empty removes it.
    static void SetFailureInjection(FailureInjection injection);
    // Called after every committed Set or DeleteKey of any store, and once
    // after each committed transaction that changed it, for a platform
    // whose files need copying to lasting storage (the browser's).
    // Null removes it.
    static void SetCommitListener(std::function<void()> listener);

private:
    friend class Statement;
    enum class Kind { String = 0, Int = 1, Float = 2 };
    struct Stored {
        Kind kind;
        std::string text;
        double number;
    };
    std::optional<Stored> Read(const std::string& key) const;
    void Write(const std::string& key, Kind kind, const std::string* text, double number);
    void AfterChange();
    // Opens the store and throws unless `what` (a change of `key`) may be made.
    void BeforeChange(const std::string& key, const std::string& what);
    // Opens the file when it is not open; throws the reason when it cannot be.
    void EnsureOpen() const;
    void Open();
    void OpenReadWrite();
    void OpenReadOnly();
    void Close();
    void TakeFolderLock();
    void Execute(const char* sql);
    void Execute(const std::string& sql) { Execute(sql.c_str()); }
    // Undoes the open transaction (outermost) or its part `savepoint`, and
    // tells the outcomes from `firstOutcome` on of `failure`.
    void Undo(bool outermost, const std::string& savepoint, std::size_t firstOutcome, const PreferencesError& failure);
    void Tell(std::size_t firstOutcome, const PreferencesError* failure);
    [[noreturn]] void Fail(int code, const std::string& what) const;

    // The connection is closed whichever way the code that opened it ends.
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };

    std::filesystem::path file;
    Access access = Access::ReadWrite;
    std::unique_ptr<sqlite3, CloseConnection> connection;
    bool hasTable = false;  // false in a read-only store that has never been written
    std::optional<PreferencesError> openError;
    mutable bool reuseOpenError = false;
    int lockFile = -1;
    int depth = 0;  // transactions open, the outermost and its parts
    std::vector<std::function<void(const PreferencesError*)>> outcomes;
};

}  // namespace Platform
