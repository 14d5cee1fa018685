// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Persistence/DatabaseService.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Json/Json.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/OnDatabaseLoadedEvent.h"
#include "Scripts/Shared/Persistence/Utf8Repair.h"

#include <fmt/format.h>

#include <type_traits>

namespace Shared::Persistence {

using Platform::Json;
using Platform::PreferencesError;
using Shared::DependencyInjection::InstanceLocator;

// Tries the load again once a second while it fails for a reason that may
// pass (a lock held by another process, a device error); it ends once the
// map is loaded or the failure is one that waiting cannot mend. A device
// error can reach SQLite as a damaged page, so "corrupt" is tried a few
// times before it is believed.
class DatabaseService::RetryTask final : public Platform::FrameTask {
public:
    explicit RetryTask(DatabaseService& database) : database(database) {}
    bool MoveNext() override
    {
        if (started && database.TryLoad()) {
            database.retrying = false;
            return false;
        }
        started = true;
        auto reason = database.loadFailure;
        const bool mayPass = reason && (*reason == PreferencesError::Reason::Busy || *reason == PreferencesError::Reason::Io ||
                                        (*reason == PreferencesError::Reason::Corrupt && ++corruptTries <= 5));
        if (!mayPass) {
            database.retrying = false;
            return false;
        }
        return true;
    }
    const Platform::WaitInstruction* Current() const override { return &wait; }

private:
    DatabaseService& database;  // the task is stopped with its owner
    Platform::WaitInstruction wait = Platform::WaitInstruction::ForRealSeconds(1.0);
    bool started = false;
    int corruptTries = 0;
};

void DatabaseService::OnCreated()
{
    // A second database fails here and never reads or writes anything.
    InstanceLocator::Bind<DatabaseService>(this);
    registered = true;
    isLoaded = false;
    *stageData = Json::object();
    LoadPersistentData();
}

// Retries run as a frame task, which starts only on an enabled component.
void DatabaseService::OnEnabled() { StartRetries(); }

void DatabaseService::OnDisabled() { retrying = false; }

void DatabaseService::OnAppPaused(bool paused)
{
    if (paused) {
        FlushDB();
    }
}

void DatabaseService::OnAppQuit() { FlushDB(); }

Platform::Preferences& DatabaseService::Preferences() const { return Platform::Preferences::Default(); }

bool DatabaseService::CanSave() const { return registered && isLoaded && Preferences().IsWritable(); }

Platform::Preferences::Access DatabaseService::StoreAccess() const { return Preferences().GetAccess(); }

bool DatabaseService::TakeReadOnlyNotice()
{
    if (readOnlyNoticeGiven || !isLoaded || (Preferences().IsWritable() && Platform::Application::DataIsLasting())) {
        return false;
    }
    readOnlyNoticeGiven = true;
    return true;
}

bool DatabaseService::TakeSaveFailureNotice()
{
    bool pending = saveFailureNoticePending;
    saveFailureNoticePending = false;
    return pending;
}

namespace {
Json ShortestReal(float value)
{
    // The float's shortest decimal form, so 0.1f is saved as 0.1 rather than 0.10000000149011612.
    return Json(std::stod(fmt::format("{}", value)));
}

template <class T>
Json ToJson(const T& value)
{
    if constexpr (std::is_same_v<T, float>) {
        return ShortestReal(value);
    } else {
        return Json(value);
    }
}

// `value` as a T, or none when it cannot become one.
template <class T>
std::optional<T> Convert(const Json& value)
{
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_null()) {
            return std::nullopt;
        }
        return Platform::JsonValueText(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) {
            return value.get<bool>();
        }
        if (value.is_number()) {
            return value.get<double>() != 0.0;
        }
        return std::nullopt;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (value.is_number()) {
            return static_cast<T>(value.get<double>());
        }
        if (value.is_boolean()) {
            return static_cast<T>(value.get<bool>() ? 1 : 0);
        }
        if (value.is_string()) {
            try {
                std::size_t used = 0;
                const std::string& text = value.get_ref<const std::string&>();
                double parsed = std::stod(text, &used);
                if (used == text.size()) {
                    return static_cast<T>(parsed);
                }
            } catch (const std::exception&) {
            }
        }
        return std::nullopt;
    } else {
        try {
            return value.get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
}
}  // namespace

DatabaseService::DatabaseService()
    : persistentData(std::make_unique<Json>(Json::object())), stageData(std::make_unique<Json>(Json::object()))
{
}

DatabaseService::~DatabaseService() = default;

bool DatabaseService::ContainsKey(const std::string& key) const
{
    return persistentData->contains(key) || stageData->contains(key);
}

template <class T>
T DatabaseService::Get(const std::string& key, T defaultValue) const
{
    if (!ContainsKey(key)) {
        return defaultValue;
    }
    const Json& value = persistentData->contains(key) ? (*persistentData)[key] : (*stageData)[key];
    return Convert<T>(value).value_or(defaultValue);
}

template <class T>
bool DatabaseService::Set(const std::string& key, const T& value, bool persist, bool overwrite, bool flush)
{
    return SetValue(key, ToJson(value), persist, overwrite, flush);
}

// The kinds of value the game keeps.
#define STORY_DATABASE_VALUE(T)                                                                              \
    template T DatabaseService::Get<T>(const std::string&, T) const;                                         \
    template bool DatabaseService::Set<T>(const std::string&, const T&, bool, bool, bool);
STORY_DATABASE_VALUE(bool)
STORY_DATABASE_VALUE(int)
STORY_DATABASE_VALUE(long long)
STORY_DATABASE_VALUE(float)
STORY_DATABASE_VALUE(double)
STORY_DATABASE_VALUE(std::string)
STORY_DATABASE_VALUE(Json)
#undef STORY_DATABASE_VALUE


bool DatabaseService::SetValue(const std::string& key, Json value, bool persist, bool overwrite, bool flush)
{
    if (persist && !isLoaded) {
        // Whatever is written now would replace saved data that was never read.
        if (!refusalLogged) {
            refusalLogged = true;
            Platform::Log::Error(fmt::format("The saved data is not loaded; {0} and every later change are not saved", key));
        }
        return false;
    }
    Json& target = persist ? *persistentData : *stageData;
    if (target.contains(key) && !overwrite) {
        return false;
    }
    target[key] = std::move(value);
    if (persist) {
        memberTexts.erase(key);
    }
    if (flush) {
        FlushDB();
    }
    return true;
}

void DatabaseService::FlushDB()
{
    if (!registered || !isLoaded) {
        return;
    }
    if (!Preferences().IsWritable()) {
        if (!readOnlyLogged) {
            readOnlyLogged = true;
            Platform::Log::Warning("The saved data may only be read here; changes stay in this run");
        }
        return;
    }
    try {
        Preferences().SetString(DATABASE_PLAYER_PREFS_KEY, SavedText());
        // Inside a transaction of the store the map reaches the file only with its commit.
        Preferences().WhenSaved([this](const PreferencesError* failure) { SaveEnded(failure); });
    } catch (const PreferencesError& error) {
        SaveEnded(&error);
    }
}

void DatabaseService::SaveEnded(const PreferencesError* failure)
{
    if (!failure) {
        saveFailed = false;
        return;
    }
    // The map stays in memory whole; the next flush that succeeds writes all of it.
    if (!saveFailed) {
        saveFailed = true;
        saveFailureNoticePending = true;
        Platform::Log::Error(fmt::format("The saved data could not be written; it is kept until the next save: {0}", failure->what()));
    }
}

namespace {
// `text` as the inside of a JSON string; nothing when it is not whole UTF-8.
std::optional<std::string> EscapedInside(std::string_view text)
{
    try {
        std::string quoted = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::strict);
        return quoted.substr(1, quoted.size() - 2);
    } catch (const Json::type_error&) {
        return std::nullopt;
    }
}
}  // namespace

bool DatabaseService::SetPieces(const std::string& key, const std::vector<std::string_view>& pieces, bool flush)
{
    if (!isLoaded) {
        return SetValue(key, Json(std::string()), true, true, false);  // refused, and said once
    }
    std::size_t size = 0;
    for (std::string_view piece : pieces) {
        size += piece.size();
    }
    // The member's text is made in place: a long text keeps its buffer from one save to the next.
    Json& value = (*persistentData)[key];
    if (!value.is_string()) {
        value = std::string();
    }
    std::string& text = value.get_ref<std::string&>();
    text.clear();
    text.reserve(size);
    for (std::string_view piece : pieces) {
        text += piece;
    }
    MemberText previous;
    if (auto found = memberTexts.find(key); found != memberTexts.end()) {
        previous = std::move(found->second);
        memberTexts.erase(found);
    }
    // Escaping works character by character, so the escaped text is the
    // escaped pieces one after another, as long as no piece splits a character.
    MemberText member;
    member.pieces.reserve(pieces.size());
    member.escaped.reserve(pieces.size());
    bool whole = true;
    for (std::size_t index = 0; index < pieces.size() && whole; ++index) {
        if (index < previous.pieces.size() && previous.pieces[index] == pieces[index]) {
            member.pieces.push_back(std::move(previous.pieces[index]));
            member.escaped.push_back(std::move(previous.escaped[index]));
        } else if (auto escaped = EscapedInside(pieces[index])) {
            member.pieces.emplace_back(pieces[index]);
            member.escaped.push_back(std::move(*escaped));
        } else {
            whole = false;
        }
    }
    if (whole) {
        member.json = std::move(previous.json);
        member.json.clear();
        member.json += Platform::JsonCompactText(Json(key));
        member.json += ":\"";
        for (const std::string& escaped : member.escaped) {
            member.json += escaped;
        }
        member.json += '"';
        memberTexts[key] = std::move(member);
    }
    if (flush) {
        FlushDB();
    }
    return true;
}

const std::string& DatabaseService::SavedText()
{
    // The same bytes as the whole map's compact text: a compact object is
    // its members' texts between braces, joined by commas.
    std::string& text = savedText;
    text.assign("{");
    for (auto& [key, value] : persistentData->get_ref<const Json::object_t&>()) {
        MemberText& member = memberTexts[key];
        if (member.json.empty()) {
            member.json = Platform::JsonCompactText(Json(key)) + ":" + Platform::JsonCompactText(value);
        }
        if (text.size() > 1) {
            text += ',';
        }
        text += member.json;
    }
    text += '}';
    return text;
}

void DatabaseService::LoadPersistentData()
{
    if (!TryLoad()) {
        Shared::Events::EventDispatcher<OnDatabaseLoadedEvent>::Dispatch(OnDatabaseLoadedEvent(false));
        StartRetries();
    }
}

bool DatabaseService::TryLoad()
{
    if (isLoaded) {
        return true;
    }
    if (!registered) {
        return false;
    }
    try {
        auto& preferences = Preferences();
        // Read as text whatever kind it was stored as, so a map under the wrong kind is kept, not lost.
        std::optional<std::string> text = preferences.GetText(DATABASE_PLAYER_PREFS_KEY);
        Json loaded = Json::object();
        if (text && *text != "null") {
            // One member that cannot be read (nested too deep, say) must not
            // hide the others: those that read are kept.
            std::vector<std::string> skipped;
            auto parsed = Platform::JsonParse(*text);
            std::string repaired = *text;
            if (!parsed) {
                // One damaged name must not hide every reader: read the text with its bad bytes replaced.
                Utf8Repair::Repair(repaired);
                parsed = Platform::JsonParseMembers(repaired, skipped);
            }
            if (parsed && parsed->is_object()) {
                loaded = std::move(*parsed);
                if (repaired != *text || !skipped.empty()) {
                    std::string kept = KeepUnreadable(*text);
                    std::string what = skipped.empty() ? std::string("held bytes that are not UTF-8; they were replaced")
                                                       : fmt::format("has {0} member(s) that cannot be read, left out (the first: \"{1}\")",
                                                                       skipped.size(), Platform::TextExcerpt(skipped.front(), 60));
                    Platform::Log::Error(fmt::format("The saved data under {0} {1}{2}", DATABASE_PLAYER_PREFS_KEY, what,
                                                     kept.empty() ? "" : " and the original text was kept under " + kept));
                }
            } else {
                // A saved text that is not a JSON object would otherwise be
                // written over at the next flush; keep it for a grown-up to recover.
                std::string kept = KeepUnreadable(*text);
                Platform::Log::Error(fmt::format("The saved data under {0} is not a JSON object; {1}the game starts with empty saved data",
                                                 DATABASE_PLAYER_PREFS_KEY, kept.empty() ? "" : "it was kept under " + kept + " and "));
            }
        }
        *persistentData = std::move(loaded);
        memberTexts.clear();
    } catch (const PreferencesError& error) {
        if (loadFailure != error.GetReason()) {
            Platform::Log::Error(fmt::format("The saved data could not be read; nothing is saved until it is: {0}", error.what()));
        }
        loadFailure = error.GetReason();
        return false;
    }
    loadFailure.reset();
    isLoaded = true;
    Shared::Events::EventDispatcher<OnDatabaseLoadedEvent>::Dispatch(OnDatabaseLoadedEvent(true));
    return true;
}

void DatabaseService::StartRetries()
{
    if (retrying || isLoaded || !loadFailure || !IsActiveAndEnabled()) {
        return;
    }
    retrying = true;
    StartTask(std::make_unique<RetryTask>(*this));
}

bool DatabaseService::RetryLoad()
{
    if (isLoaded) {
        return true;
    }
    LoadPersistentData();
    return isLoaded;
}

bool DatabaseService::StartFresh()
{
    if (isLoaded || !registered) {
        return isLoaded;
    }
    if (loadFailure == PreferencesError::Reason::Busy) {
        // Another program is using the file right now; moving it aside would
        // hide a healthy store from the family. It is read once the lock goes.
        Platform::Log::Error("The saved data is in use by another program; it is not moved aside");
        return false;
    }
    try {
        Preferences().SetAside();
    } catch (const PreferencesError& error) {
        Platform::Log::Error(fmt::format("The unreadable saved data could not be moved aside; nothing was changed: {0}", error.what()));
        Shared::Events::EventDispatcher<OnDatabaseLoadedEvent>::Dispatch(OnDatabaseLoadedEvent(false));
        return false;
    }
    return RetryLoad();
}

std::string DatabaseService::KeepUnreadable(const std::string& text)
{
    auto& preferences = Preferences();
    if (!preferences.IsWritable()) {
        return "";  // nothing is written here either, so the text stays where it is
    }
    std::string key = DATABASE_UNREADABLE_PREFS_KEY;
    for (int copy = 2; preferences.HasKey(key); ++copy) {
        if (preferences.GetText(key) == text) {
            return key;  // the same text is kept already
        }
        key = fmt::format("{}_{}", DATABASE_UNREADABLE_PREFS_KEY, copy);
    }
    preferences.SetString(key, text);
    return key;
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
