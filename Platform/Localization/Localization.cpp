// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/Localization.h"

#include "Platform/Core/Log.h"
#include "Platform/Localization/MoCatalog.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Resources/Resources.h"

#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

namespace Platform {

namespace {
// The choice has a key of its own: the players' records are one saved
// document, and switching the language must never rewrite it.
constexpr const char* LanguagePreferenceKey = "LOCALIZATION_LANGUAGE";

// Plain ASCII tests, since the standard library's letter functions depend on the C locale.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// All the state behind the static methods of Localization. `mutex` guards every other member.
struct State {
    // Recursive: the system source and the log sink are outside code that may
    // look a term up while the state is held.
    std::recursive_mutex mutex;
    std::vector<InterfaceLanguage> languages;
    // The names of `languages` in the same order, kept apart because Languages() returns a
    // reference to this vector.
    std::vector<std::string> names;
    std::string fallback;  // a name
    // Empty until a language is first needed; ResolveCurrent then fills it.
    std::optional<std::string> current;
    // By code; an empty value is a catalog that could not be read (logged once).
    std::map<std::string, std::optional<MoCatalog>> catalogs;
    // Keys already reported as missing, so that a text looked up again and again does not flood
    // the log. Only Reset clears it.
    std::set<std::string, std::less<>> missingKeys;
    // Ordered by id, and ids only grow, so listeners are called in the order they were added.
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;
    std::function<std::string()> systemSource;
};

State& TheState()
{
    // Built on first use, so it is ready even for a caller running during static initialisation.
    static State state;
    return state;
}

// Called with the state held.
const InterfaceLanguage* LanguageNamed(const State& state, std::string_view name)
{
    for (auto& language : state.languages) {
        if (name == language.name) {
            return &language;
        }
    }
    return nullptr;
}

// "de_DE.UTF-8", "pt-BR", "fr" -> the game's language of that code, or null.
// A longer code ("deu", "ast") is another language, not its first two letters.
// Called with the state held.
const InterfaceLanguage* LanguageOfLocale(const State& state, std::string_view locale)
{
    if (locale.size() < 2 || !IsAsciiLetter(locale[0]) || !IsAsciiLetter(locale[1])) {
        return nullptr;
    }
    if (locale.size() > 2 && std::string_view("_-.@").find(locale[2]) == std::string_view::npos) {
        return nullptr;
    }
    // Lowered before comparing, so "PT-br" finds the language with code "pt".
    char code[] = {AsciiLower(locale[0]), AsciiLower(locale[1]), '\0'};
    for (auto& language : state.languages) {
        if (language.code == code) {
            return &language;
        }
    }
    return nullptr;
}

// The first entry of the first locale variable that is set, in the order
// gettext consults them ("de:en" -> "de").
std::string LocaleFromEnvironment()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) {
            continue;
        }
        std::string_view list(value);
        // Empty entries are skipped: ":de" gives "de", while ":" gives nothing and the next
        // variable is tried.
        while (!list.empty()) {
            std::size_t end = list.find(':');
            std::string_view entry = list.substr(0, end);
            if (!entry.empty()) {
                return std::string(entry);
            }
            list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        }
    }
    return "";
}

// Called with the state held.
const std::string& ResolveCurrent(State& state)
{
    // The answer is kept once found, so a later change of the environment or of the saved value
    // goes unseen until SetLanguages or Reset clears it.
    if (state.current) {
        return *state.current;
    }
    // The player's saved choice comes before the system's language, and the fallback is last.
    // Failing to read the preferences is only logged, and the search goes on with the system.
    try {
        auto& preferences = Preferences::Default();
        if (preferences.HasKey(LanguagePreferenceKey)) {
            std::string saved = preferences.GetString(LanguagePreferenceKey);
            if (LanguageNamed(state, saved)) {
                state.current = saved;
                return *state.current;
            }
            Log::Warning(fmt::format("Localization: the saved language \"{}\" is not one of the game's; it is ignored", saved));
        }
    } catch (const std::exception& error) {
        Log::Error(fmt::format("Localization: cannot read the saved language: {}", error.what()));
    }
    std::string locale = state.systemSource ? state.systemSource() : LocaleFromEnvironment();
    const InterfaceLanguage* system = LanguageOfLocale(state, locale);
    state.current = system ? system->name : state.fallback;
    return *state.current;
}

// Called with the state held.
const MoCatalog* CatalogOf(State& state, const std::string& code)
{
    auto found = state.catalogs.find(code);
    if (found == state.catalogs.end()) {
        std::string name = "Localization/" + code + ".mo";
        std::optional<MoCatalog> catalog;
        if (auto file = Resources::FindFile(name)) {
            catalog = MoCatalog::Load(*file);
        } else {
            Log::Error(fmt::format("Localization: there is no catalog {} under the resource roots", name));
        }
        found = state.catalogs.emplace(code, std::move(catalog)).first;
    }
    // Points into the map. Adding other catalogs leaves it valid, but SetLanguages and Reset clear
    // the map, so it must be used while the state is held.
    return found->second ? &*found->second : nullptr;
}

// To be called without the state held: the mutex is recursive, so an outer lock would stay in
// force while the listeners run and keep other threads out.
void NotifyListeners(State& state)
{
    // Only ids are noted here. A listener added during the round is not among them and waits for
    // the next change.
    std::vector<int> ids;
    {
        std::lock_guard lock(state.mutex);
        for (auto& [id, listener] : state.listeners) {
            ids.push_back(id);
        }
    }
    // Each listener runs unlocked, so it may look terms up or add and remove
    // listeners; one removed by an earlier listener is not called.
    for (int id : ids) {
        std::function<void()> listener;
        {
            std::lock_guard lock(state.mutex);
            auto found = state.listeners.find(id);
            if (found == state.listeners.end()) {
                continue;
            }
            // A copy, so that a listener removing itself does not destroy the function while it
            // runs.
            listener = found->second;
        }
        if (!listener) {
            continue;
        }
        // One failing listener must not keep the later ones from hearing of the change.
        try {
            listener();
        } catch (const std::exception& error) {
            Log::Error(fmt::format("Localization: a language listener failed: {}", error.what()));
        }
    }
}
}  // namespace

std::string Localization::FileName(const std::string& language)
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    const InterfaceLanguage* known = LanguageNamed(state, language);
    // An unknown language comes back as it was given, whereas Code answers with an empty string.
    return known ? known->FileName() : language;
}

std::string Localization::Code(const std::string& language)
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    const InterfaceLanguage* known = LanguageNamed(state, language);
    return known ? known->code : "";
}

void Localization::SetLanguages(std::vector<InterfaceLanguage> languages, const std::string& fallback)
{
    // Everything is checked before the state is touched, so a throw leaves the earlier languages
    // in place.
    std::set<std::string> names;
    std::set<std::string> codes;
    bool hasFallback = false;
    for (auto& language : languages) {
        // `insert` reports false for a value already in the set, which is how a repeated name or
        // code is caught.
        if (language.name.empty() || language.code.size() != 2 || !names.insert(language.name).second ||
            !codes.insert(language.code).second) {
            throw std::invalid_argument("Localization: a language needs a name and a two-letter code of its own, not \"" +
                                        language.name + "\" (" + language.code + ")");
        }
        hasFallback = hasFallback || language.name == fallback;
    }
    if (!hasFallback) {
        throw std::invalid_argument("Localization: the fallback language \"" + fallback + "\" is not one of the languages");
    }
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    // The names are copied out first, because `languages` is moved from just below.
    state.names.clear();
    for (auto& language : languages) {
        state.names.push_back(language.name);
    }
    state.languages = std::move(languages);
    state.fallback = fallback;
    // The resolved language and the loaded catalogs may belong to the old list, so both are found
    // afresh at the next lookup.
    state.current.reset();
    state.catalogs.clear();
}

const std::vector<std::string>& Localization::Languages()
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.names;
}

std::string Localization::CurrentLanguage()
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    return ResolveCurrent(state);
}

bool Localization::SetCurrentLanguage(const std::string& language)
{
    auto& state = TheState();
    bool changed = false;
    {
        std::lock_guard lock(state.mutex);
        if (!LanguageNamed(state, language)) {
            return false;
        }
        // Compared with the language in effect, saved or not. Choosing the one the system already
        // gave saves it but calls no listener.
        changed = ResolveCurrent(state) != language;
        state.current = language;
    }
    // The switch has already taken place. If saving fails it still holds for this run, and the
    // listeners are still told.
    try {
        Preferences::Default().SetString(LanguagePreferenceKey, language);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("Localization: cannot save the language {}: {}", language, error.what()));
    }
    if (changed) {
        NotifyListeners(state);
    }
    return true;
}

std::string Localization::Term(const std::string& key)
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    // No languages yet: every key reads as itself (and is logged once).
    const InterfaceLanguage* current = LanguageNamed(state, ResolveCurrent(state));
    const InterfaceLanguage* fallback = LanguageNamed(state, state.fallback);
    // Tries the current language, then the fallback. When they are the same the second is null, so
    // one catalog is not searched twice.
    for (const InterfaceLanguage* language : {current, fallback == current ? nullptr : fallback}) {
        if (!language) {
            continue;
        }
        if (auto catalog = CatalogOf(state, language->code)) {
            if (auto text = catalog->Find(key)) {
                return *text;
            }
        }
    }
    if (state.missingKeys.insert(key).second) {
        Log::Error(fmt::format("Localization: no catalog has a text for the term key \"{}\"", key));
    }
    // The key itself stands in for the text, so a caller always has something to show.
    return key;
}

// Texts come in the order of the languages, but a language without the term is left out, so
// positions need not match those of Languages(). Nothing is logged for a gap.
std::vector<std::string> Localization::TermInEveryLanguage(const std::string& key)
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    std::vector<std::string> texts;
    for (const InterfaceLanguage& language : state.languages) {
        if (auto catalog = CatalogOf(state, language.code)) {
            if (auto text = catalog->Find(key)) {
                texts.push_back(*text);
            }
        }
    }
    return texts;
}

int Localization::AddLanguageChangedListener(std::function<void()> listener)
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    // Ids are never reused, so removing an old id a second time cannot remove a newer listener.
    int id = state.nextListener++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Localization::RemoveLanguageChangedListener(int id)
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.listeners.erase(id);
}

// Forgets only what can be worked out again. The languages, the fallback, the listeners, the
// system source and the saved preference stay, so the next lookup resolves the language from the
// preferences again.
void Localization::Reset()
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    state.current.reset();
    state.catalogs.clear();
    state.missingKeys.clear();
}

void Localization::SetSystemLanguageSource(std::function<std::string()> source)
{
    auto& state = TheState();
    std::lock_guard lock(state.mutex);
    // A language already resolved is kept; the new source is asked only when the language is next
    // resolved.
    state.systemSource = std::move(source);
}

// Unlike missing keys, these are not remembered, so each call writes a line.
void Localization::LogBadFormat(const std::string& key, const std::string& text, const char* reason)
{
    Log::Error(fmt::format("Localization: the text of \"{}\" cannot be formatted ({}): {}", key, reason, text));
}

}  // namespace Platform
