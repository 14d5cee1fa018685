#include "Scripts/Shared/Persistence/DatabaseService.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/OnDatabaseLoadedEvent.h"

#include <fmt/format.h>

namespace Shared::Persistence {

using Platform::Json;
using Shared::DependencyInjection::InstanceLocator;

void DatabaseService::OnCreated()
{
    // A second database fails here and never reads or writes anything.
    InstanceLocator::Bind<DatabaseService>(this);
    registered = true;
    isLoaded = false;
    stageData = Json::object();
    LoadPersistentData();
}

void DatabaseService::OnAppPaused(bool paused)
{
    if (paused) {
        FlushDB();
    }
}

void DatabaseService::OnAppQuit() { FlushDB(); }

Platform::Preferences& DatabaseService::Preferences() const { return Platform::Preferences::Default(); }

Json DatabaseService::ShortestReal(float value)
{
    // The float's shortest decimal form, so 0.1f is saved as 0.1 rather than 0.10000000149011612.
    return Json(std::stod(fmt::format("{}", value)));
}

bool DatabaseService::SetValue(const std::string& key, Json value, bool persist, bool overwrite, bool flush)
{
    Json& target = persist ? persistentData : stageData;
    if (target.contains(key)) {
        if (!overwrite) {
            return false;
        }
        target[key] = std::move(value);
    } else {
        target[key] = std::move(value);
    }
    if (flush) {
        FlushDB();
    }
    return true;
}

void DatabaseService::FlushDB()
{
    if (!registered) {
        return;
    }
    SetToDisk(DATABASE_PLAYER_PREFS_KEY, persistentData, true);
}

void DatabaseService::LoadPersistentData()
{
    Json loaded = GetFromDisk<Json>(DATABASE_PLAYER_PREFS_KEY, Json::object(), true);
    if (!loaded.is_object()) {
        // A saved text that is not a JSON object would otherwise be written
        // over at the next flush; keep it for a grown-up to recover.
        KeepUnreadable(Preferences().GetString(DATABASE_PLAYER_PREFS_KEY));
        loaded = Json::object();
    }
    persistentData = std::move(loaded);
    isLoaded = true;
    Shared::Events::EventDispatcher<OnDatabaseLoadedEvent>::Dispatch(OnDatabaseLoadedEvent(true));
}

void DatabaseService::KeepUnreadable(const std::string& text)
{
    auto& preferences = Preferences();
    std::string key = DATABASE_UNREADABLE_PREFS_KEY;
    for (int copy = 2; preferences.HasKey(key); ++copy) {
        if (preferences.GetString(key) == text) {
            break;  // the same text is kept already
        }
        key = fmt::format("{}_{}", DATABASE_UNREADABLE_PREFS_KEY, copy);
    }
    preferences.SetString(key, text);
    Platform::Log::Error(fmt::format("The saved data under {0} is not a JSON object; it was kept under {1} and the game starts with empty saved data",
                                     DATABASE_PLAYER_PREFS_KEY, key));
}

template <class T>
T DatabaseService::GetFromDisk(const std::string& key, T defaultValue, bool parseJson) const
{
    auto& preferences = Preferences();
    if (!preferences.HasKey(key)) {
        return defaultValue;
    }
    if (parseJson) {
        std::string text = preferences.GetString(key);
        if (text == "null") {
            return defaultValue;
        }
        auto parsed = Platform::JsonParse(text);
        if (!parsed) {
            // Not JSON at all: report it as a non-object so the caller keeps the text.
            if constexpr (std::is_same_v<T, Json>) {
                return Json(nullptr);
            } else {
                return defaultValue;
            }
        }
        return Convert<T>(*parsed).value_or(defaultValue);
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return preferences.GetString(key, defaultValue);
    } else if constexpr (std::is_same_v<T, int>) {
        return preferences.GetInt(key, defaultValue);
    } else if constexpr (std::is_same_v<T, float>) {
        return preferences.GetFloat(key, defaultValue);
    } else {
        return defaultValue;
    }
}

template <class T>
void DatabaseService::SetToDisk(const std::string& key, const T& value, bool parseJson)
{
    auto& preferences = Preferences();
    if (parseJson) {
        preferences.SetString(key, Platform::JsonCompactText(ToJson(value)));
        return;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        preferences.SetString(key, value);
    } else if constexpr (std::is_same_v<T, int>) {
        preferences.SetInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        preferences.SetFloat(key, value);
    }
}

// The kinds callers use; other T compile too but take the "any other T" paths.
template Json DatabaseService::GetFromDisk<Json>(const std::string&, Json, bool) const;
template std::string DatabaseService::GetFromDisk<std::string>(const std::string&, std::string, bool) const;
template int DatabaseService::GetFromDisk<int>(const std::string&, int, bool) const;
template float DatabaseService::GetFromDisk<float>(const std::string&, float, bool) const;
template bool DatabaseService::GetFromDisk<bool>(const std::string&, bool, bool) const;
template void DatabaseService::SetToDisk<Json>(const std::string&, const Json&, bool);
template void DatabaseService::SetToDisk<std::string>(const std::string&, const std::string&, bool);
template void DatabaseService::SetToDisk<int>(const std::string&, const int&, bool);
template void DatabaseService::SetToDisk<float>(const std::string&, const float&, bool);
template void DatabaseService::SetToDisk<bool>(const std::string&, const bool&, bool);

}  // namespace Shared::Persistence

STORY_COMPONENT(Shared::Persistence::DatabaseService, "DatabaseService")
