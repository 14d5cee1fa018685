// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FrameTask.h"
#include "Platform/Json/JsonFwd.h"
#include "Platform/Persistence/Preferences.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Shared::Persistence {

// The game's only access to saved state: a string-keyed map kept in memory
// and saved whole, as one JSON object text, under one preferences key; and
// a second map that lives only until the app ends. It reads the saved map
// while it is created, then sends OnDatabaseLoadedEvent; it writes the map
// when asked (flush), when the app is paused and when it quits.
//
// A map that could not be read is never written over: until a load
// succeeds (it is tried again every second while the file is locked or the
// device failed, and whenever RetryLoad is called) the service stays
// unloaded, refuses every write to the saved map and flushes nothing. A
// store that may only be read keeps every change in memory. A flush that
// fails keeps the map in memory; the next flush writes all of it.
class DatabaseService : public Platform::Behaviour {
public:
    static constexpr const char* DATABASE_PLAYER_PREFS_KEY = "DATABASE_PLAYER_PREFS_KEY";
    // A saved text that could not be read is kept under this key (with a
    // number appended when one is there already) before the map starts empty.
    static constexpr const char* DATABASE_UNREADABLE_PREFS_KEY = "DATABASE_PLAYER_PREFS_KEY_UNREADABLE";

    DatabaseService();
    ~DatabaseService() override;

    bool IsLoaded() const { return isLoaded; }
    // Why the last load failed, while the service is unloaded.
    std::optional<Platform::PreferencesError::Reason> LoadFailure() const { return loadFailure; }
    // Whether changes reach the device (loaded, and the store may be written).
    bool CanSave() const;
    Platform::Preferences::Access StoreAccess() const;
    // True once after the store turned out to be read-only, or kept only
    // for this run (Platform::Application::DataIsLasting), then false.
    bool TakeReadOnlyNotice();
    // True once after a flush failed, then false until a flush has succeeded again.
    bool TakeSaveFailureNotice();
    // Whether the last flush failed (the notice above is left as it is).
    bool LastSaveFailed() const { return saveFailed; }

    // Reads the saved map again when it is not loaded; sends
    // OnDatabaseLoadedEvent (Value false when it failed again). True when loaded.
    bool RetryLoad();
    // When not loaded: moves the unreadable file aside (never deleting it),
    // starts an empty store and loads it. True when loaded. A file locked by
    // another program is left where it is (false).
    bool StartFresh();

    // The value under `key`, from the saved map first, converted to T
    // (numbers convert between whole and real kinds); `defaultValue` when the
    // key is in neither map or its value cannot become a T. T is one of bool,
    // int, long long, float, double, std::string and Platform::Json (made in
    // DatabaseService.cpp, so that the JSON library stays there).
    template <class T>
    T Get(const std::string& key, T defaultValue = T{}) const;

    // Writes `value` into the saved map (persist) or the unsaved one. With
    // overwrite false an existing key is left alone and false comes back;
    // flush writes the saved map to the device at once. Before the saved map
    // is loaded, writes to it are refused (false). T as for Get.
    template <class T>
    bool Set(const std::string& key, const T& value, bool persist, bool overwrite = true, bool flush = false);
    bool Set(const std::string& key, const char* value, bool persist, bool overwrite = true, bool flush = false)
    {
        return Set(key, std::string(value), persist, overwrite, flush);
    }

    // Writes the text made of `pieces`, one after another, into the saved map,
    // as Set(key, text, true, true, flush) would. Each piece's escaped form is
    // kept until that piece changes, so saving a long text of which one piece
    // changed escapes that piece alone. A piece should hold whole UTF-8
    // characters; the whole text is escaped when one does not.
    bool SetPieces(const std::string& key, const std::vector<std::string_view>& pieces, bool flush = false);

    bool ContainsKey(const std::string& key) const;

    // Straight from the preferences: with parseJson the string preference read
    // as JSON ("null" gives the default); otherwise by T: string, 32-bit
    // integer or float preference; any other T gives the default. Throws
    // Platform::PreferencesError when the store cannot be read.
    template <class T>
    T GetFromDisk(const std::string& key, T defaultValue = T{}, bool parseJson = false) const;

    // Straight to the preferences: with parseJson the JSON text of `value` as a
    // string preference; otherwise by T (string, 32-bit integer, float); any
    // other T writes nothing. Throws Platform::PreferencesError when it fails.
    template <class T>
    void SetToDisk(const std::string& key, const T& value, bool parseJson = false);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAppPaused(bool paused) override;
    void OnAppQuit() override;

private:
    class RetryTask;

    bool SetValue(const std::string& key, Platform::Json value, bool persist, bool overwrite, bool flush);
    void LoadPersistentData();
    // One attempt; true when the map was read. Announces success only.
    bool TryLoad();
    void StartRetries();
    void FlushDB();
    // Notes how a flush ended: null when the map is in the file.
    void SaveEnded(const Platform::PreferencesError* failure);
    // The saved map as one compact JSON text, from each member's kept text.
    const std::string& SavedText();
    // Keeps `text` under its own numbered key; the key, or empty when the store is only read.
    std::string KeepUnreadable(const std::string& text);
    Platform::Preferences& Preferences() const;

    bool isLoaded = false;
    bool registered = false;  // false for a second instance, which must never write
    std::optional<Platform::PreferencesError::Reason> loadFailure;
    bool retrying = false;
    bool refusalLogged = false;
    bool readOnlyLogged = false;
    bool readOnlyNoticeGiven = false;
    bool saveFailed = false;
    bool saveFailureNoticePending = false;
    // The saved map and (below) the unsaved one, held apart so that this
    // header needs only the document's declaration.
    std::unique_ptr<Platform::Json> persistentData;
    // Each saved member's compact `"key":value` text, made when first needed
    // after the member changed; and for a member set in pieces, the pieces
    // and their escaped forms.
    struct MemberText {
        std::string json;
        std::vector<std::string> pieces;
        std::vector<std::string> escaped;
    };
    std::unordered_map<std::string, MemberText> memberTexts;
    std::string savedText;  // kept so that its buffer serves the next flush
    std::unique_ptr<Platform::Json> stageData;
};

}  // namespace Shared::Persistence
