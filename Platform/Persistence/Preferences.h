#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace Platform {

// The device's key-value preferences: strings, 32-bit integers and floats
// under string keys, in one SQLite file. Every Set is its own committed
// transaction (WAL, synchronous=FULL): a process killed at any moment leaves
// each key with its old or its new value, never a torn one.
class Preferences {
public:
    explicit Preferences(const std::filesystem::path& file);
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);

    const std::filesystem::path& File() const { return file; }

    // The app's store, in Application::DataDirectory() unless one was set.
    static Preferences& Default();
    // Replaces the app's store (tests, --data-dir); null reopens the default.
    static void SetDefault(std::unique_ptr<Preferences> preferences);

private:
    enum class Kind { String = 0, Int = 1, Float = 2 };
    struct Stored {
        Kind kind;
        std::string text;
        double number;
    };
    std::optional<Stored> Read(const std::string& key) const;
    void Write(const std::string& key, Kind kind, const std::string* text, double number);
    void Execute(const char* sql);

    std::filesystem::path file;
    sqlite3* db = nullptr;
};

}  // namespace Platform
