// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform {

class Preferences;

// One prepared SQL statement on a store's connection, finalised when it
// goes. Preferences::Prepare makes them; a statement must not outlive its
// store. Binding and reading take 1-based parameter and 0-based column
// numbers, as SQL does. Stepping throws PreferencesError when it fails.
//
// A statement on a store that has no file yet (one only read, where nothing
// was ever saved) is empty: it steps to its end at once and changes nothing.
class Statement {
public:
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& BindReal(int index, double value);
    // Copied: the text may go before the statement runs.
    Statement& BindText(int index, std::string_view text);
    // Not copied: `text` must stay unchanged until the statement is stepped
    // for the last time, so a long save is not copied once more.
    Statement& BindLastingText(int index, std::string_view text);

    // True when a row is ready to be read, false when the statement is done.
    bool Step();
    // Steps to the end, whatever rows it gives.
    void Run();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;
    // The rows the last insert, update or delete of this connection changed.
    int Changes() const;

private:
    friend class Preferences;
    // Throws the store's PreferencesError when the SQL cannot be prepared.
    Statement(const Preferences& store, sqlite3* db, const char* sql, std::string what);

    const Preferences* store;
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
    std::string what;  // what the statement does, for its error message
};

}  // namespace Platform
