// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Localization/InterfaceLanguage.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The interface texts in the player's language. The game hands its languages
// over when it starts (SetLanguages). Each language is a compiled catalog,
// "Localization/<code>.mo" under the resource roots, read on first use of
// the language. The chosen language is kept in the device preferences; until
// a player chooses, the system's preferred language is used when the game
// has it, else the game's fallback language.
class Localization {
public:
    // The game's languages, in its order; `fallback` (one of their names) is
    // the language of a first launch on a system language the game lacks, and
    // the one whose texts stand in for a term another language lacks. Throws
    // std::invalid_argument on an empty list, a repeated name or code, or a
    // fallback that is not in the list. Until it is called there is no language.
    static void SetLanguages(std::vector<InterfaceLanguage> languages, const std::string& fallback);
    // The names of the game's languages, in its order.
    static const std::vector<std::string>& Languages();
    static std::string CurrentLanguage();
    // The ASCII name of the shipped files of one of the game's languages
    // (InterfaceLanguage::FileName); another name is returned as it is.
    static std::string FileName(const std::string& language);
    // The two-letter code of one of the game's languages ("pt"), empty for another name.
    static std::string Code(const std::string& language);
    // Switches texts to `language` (one of the game's names); keeps the choice across launches in the
    // preferences (Platform::Preferences::Default(), its own key "LOCALIZATION_LANGUAGE", never inside
    // "DATABASE_PLAYER_PREFS_KEY"); notifies listeners when the language changes. Returns false (and
    // changes nothing) for another name.
    static bool SetCurrentLanguage(const std::string& language);
    // The text of a term key in the current language; the fallback's text when the language lacks it; the key
    // itself when no catalog has it (logged once per key at error level).
    static std::string Term(const std::string& key);
    // The texts of a term key in each of the game's languages that has one, in the game's order.
    static std::vector<std::string> TermInEveryLanguage(const std::string& key);
    // Term(key) formatted with fmt's {0} {1} placeholders; a text with a bad placeholder logs an error and
    // returns the unformatted text rather than throwing.
    template <class... Args>
    static std::string Format(const std::string& key, Args&&... args)
    {
        std::string text = Term(key);
        try {
            return fmt::format(fmt::runtime(text), std::forward<Args>(args)...);
        } catch (const fmt::format_error& error) {
            LogBadFormat(key, text, error.what());
            return text;
        }
    }
    // Listeners run after the switch, so Term already gives the new texts.
    static int AddLanguageChangedListener(std::function<void()> listener);
    static void RemoveLanguageChangedListener(int id);
    // Drops loaded catalogs and the remembered language (tests, and after the resource roots change).
    // Listeners, the game's languages and the system language source stay.
    static void Reset();

    // Where the system's preferred language comes from on first launch: a locale name such as
    // "de_DE.UTF-8" or "pt-BR", of which the first two letters count. Empty restores the default,
    // which reads LANGUAGE, then LC_ALL, LC_MESSAGES, LANG (the first entry of the first one set).
    static void SetSystemLanguageSource(std::function<std::string()> source);

private:
    static void LogBadFormat(const std::string& key, const std::string& text, const char* reason);
};

}  // namespace Platform
