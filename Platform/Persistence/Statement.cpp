// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Persistence/Statement.h"

#include "Platform/Persistence/Preferences.h"

#include <sqlite3.h>

#include <utility>

namespace Platform {

// Carries one SQLite statement from preparing to finalising: callers bind values, step through the
// rows and read their columns, and a failed prepare or step goes to the store's Fail, which
// throws. With no connection the handle stays null, which Step takes as a statement already at its
// end. Nothing here resets a statement, so values are bound before the first Step.
Statement::Statement(const Preferences& store, sqlite3* db, const char* sql, std::string what)
    : store(&store), db(db), what(std::move(what))
{
    if (!db) {
        return;
    }
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        // Fail throws out of the constructor, so the destructor will not run and the handle is
        // finalised first. The message uses this->what because the parameter was moved from.
        sqlite3_finalize(statement);
        statement = nullptr;
        store.Fail(code, this->what);
    }
}

Statement::~Statement() { sqlite3_finalize(statement); }

// The handle is taken out of the other statement, so only one of the two finalises it.
Statement::Statement(Statement&& other) noexcept
    : store(other.store), db(other.db), statement(std::exchange(other.statement, nullptr)), what(std::move(other.what))
{
}

Statement& Statement::Bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(statement, index, value);
    return *this;
}

Statement& Statement::BindReal(int index, double value)
{
    sqlite3_bind_double(statement, index, value);
    return *this;
}

Statement& Statement::BindText(int index, std::string_view text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindLastingText(int index, std::string_view text)
{
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
}

bool Statement::Step()
{
    if (!statement) {
        return false;
    }
    int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code != SQLITE_DONE) {
        store->Fail(code, what);
    }
    return false;
}

void Statement::Run()
{
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement, column); }
double Statement::Real(int column) const { return sqlite3_column_double(statement, column); }

std::string Statement::Text(int column) const
{
    const unsigned char* text = sqlite3_column_text(statement, column);
    // The size is asked after the text: sqlite3_column_text may convert the value first, and the
    // bytes counted are those of the result, 2 for the number 42.
    int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)) : std::string();
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement, column) == SQLITE_NULL; }

// The count belongs to the connection, so it is read before another statement changes rows.
int Statement::Changes() const { return db ? sqlite3_changes(db) : 0; }

}  // namespace Platform
