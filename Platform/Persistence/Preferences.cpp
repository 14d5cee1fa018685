#include "Platform/Persistence/Preferences.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace Platform {

namespace {
std::unique_ptr<Preferences>& DefaultStore()
{
    static std::unique_ptr<Preferences> store;
    return store;
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("Preferences: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return statement; }

private:
    sqlite3_stmt* statement = nullptr;
};
}  // namespace

Preferences::Preferences(const std::filesystem::path& file) : file(file)
{
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    if (sqlite3_open(file.string().c_str(), &db) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw std::runtime_error("Cannot open the preferences " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db, 2000);
    // WAL keeps the old value readable until a commit is whole; FULL makes the
    // commit reach the disk before Set returns, so the newest save survives power loss.
    Execute("PRAGMA journal_mode=WAL");
    Execute("PRAGMA synchronous=FULL");
    Execute("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
}

Preferences::~Preferences() { sqlite3_close(db); }

void Preferences::Execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("Preferences: " + message);
    }
}

std::optional<Preferences::Stored> Preferences::Read(const std::string& key) const
{
    Statement statement(db, "SELECT kind, value FROM preferences WHERE key = ?1");
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int step = sqlite3_step(statement.get());
    if (step != SQLITE_ROW) {
        if (step != SQLITE_DONE) {
            Log::Error(std::string("Preferences: cannot read ") + key + ": " + sqlite3_errmsg(db));
        }
        return std::nullopt;
    }
    Stored stored;
    stored.kind = static_cast<Kind>(sqlite3_column_int(statement.get(), 0));
    const unsigned char* text = sqlite3_column_text(statement.get(), 1);
    int bytes = sqlite3_column_bytes(statement.get(), 1);
    stored.text = text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)) : "";
    stored.number = sqlite3_column_double(statement.get(), 1);
    return stored;
}

void Preferences::Write(const std::string& key, Kind kind, const std::string* text, double number)
{
    // One statement outside a transaction is one atomic, durable commit.
    Statement statement(db, "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement.get(), 2, static_cast<int>(kind));
    if (text) {
        sqlite3_bind_text(statement.get(), 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else if (kind == Kind::Int) {
        sqlite3_bind_int64(statement.get(), 3, static_cast<sqlite3_int64>(number));
    } else {
        sqlite3_bind_double(statement.get(), 3, number);
    }
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        throw std::runtime_error("Preferences: cannot save " + key + ": " + sqlite3_errmsg(db));
    }
}

bool Preferences::HasKey(const std::string& key) const { return Read(key).has_value(); }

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

void Preferences::SetString(const std::string& key, const std::string& value) { Write(key, Kind::String, &value, 0.0); }
void Preferences::SetInt(const std::string& key, int value) { Write(key, Kind::Int, nullptr, value); }
void Preferences::SetFloat(const std::string& key, float value) { Write(key, Kind::Float, nullptr, value); }

void Preferences::DeleteKey(const std::string& key)
{
    Statement statement(db, "DELETE FROM preferences WHERE key = ?1");
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        throw std::runtime_error("Preferences: cannot delete " + key + ": " + sqlite3_errmsg(db));
    }
}

Preferences& Preferences::Default()
{
    auto& store = DefaultStore();
    if (!store) {
        store = std::make_unique<Preferences>(Application::DataDirectory() / "preferences.sqlite");
    }
    return *store;
}

void Preferences::SetDefault(std::unique_ptr<Preferences> preferences) { DefaultStore() = std::move(preferences); }

}  // namespace Platform
