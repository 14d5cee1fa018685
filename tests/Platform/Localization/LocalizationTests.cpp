// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Process/ProcessState.h"
#include "Platform/Resources/Resources.h"
#include "tests/Platform/Localization/CatalogBytes.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

using Platform::Localization;
using Platform::Preferences;
using Platform::Resources;

namespace {

// Checks the choice of the interface language, how it is kept, and the lookup and formatting of
// texts, through the static functions of Localization. Its state is shared by the process, as are
// the default Preferences and the resource roots, so the fixture resets it around a test, keeps
// preferences in a temporary folder and answers for the system locale itself. A test changes an
// input, drops what was remembered with Localization::Reset() and asks again. Problems show up as
// lines in a captured log, which lets a test count how often one is reported.
constexpr const char* LanguageKey = "LOCALIZATION_LANGUAGE";

// A game's list, as the game hands it over at start.
const std::vector<Platform::InterfaceLanguage> kLanguages = {
    {"Español", "es", "Spanish"}, {"English", "en"}, {"German", "de"}, {"Italian", "it"}, {"French", "fr"}, {"Portuguese", "pt"},
};

class LocalizationTest : public ::testing::Test {
protected:
    // A test starts in English: the locale source answers "en_US.UTF-8" and the fresh preferences
    // file holds no choice.
    void SetUp() override
    {
        Platform::ProcessState::Reset();
        Localization::SetLanguages(kLanguages, "English");
        ReopenPreferences();
        // The lambda reads the member when it is called, so a test changes the locale by assigning
        // systemLocale. An answer already remembered stays until Localization::Reset().
        Localization::SetSystemLanguageSource([this] { return systemLocale; });
    }

    // GoogleTest calls this before the fixture's members are destroyed, so the reset runs while
    // the folder and the systemLocale behind the source's `this` still exist.
    void TearDown() override { Platform::ProcessState::Reset(); }

    // As a relaunch sees it: the preferences read back from the file, nothing remembered.
    void ReopenPreferences()
    {
        // Clears the default first: the new object is built as an argument, so without this line
        // it would open the file while the old one was still in place.
        Preferences::SetDefault(nullptr);
        Preferences::SetDefault(std::make_unique<Preferences>(data.Path() / "preferences.sqlite"));
        Localization::Reset();
    }

    // Resource roots holding only these catalogs ("de" -> bytes of de.mo).
    void UseCatalogs(const std::map<std::string, std::string>& catalogs)
    {
        auto root = data.Path() / "resources";
        std::filesystem::create_directories(root / "Localization");
        for (auto& [code, bytes] : catalogs) {
            // The stream is a temporary, closed at the end of the statement, so the bytes are in
            // the file before a lookup reads it. Binary mode keeps them as they are.
            std::ofstream(root / "Localization" / (code + ".mo"), std::ios::binary) << bytes;
        }
        // Replaces the roots instead of adding one, so a language left out of `catalogs` has no
        // file at all. The reset follows, so that the next lookup starts from these roots.
        Resources::SetRoots({root});
        Localization::Reset();
    }

    // Counts logged lines that contain `part` anywhere, so a file name or a term key is enough to
    // find a message whatever its wording.
    std::size_t ErrorsNaming(const std::string& part) const
    {
        auto errors = log.Errors();
        return static_cast<std::size_t>(
            std::count_if(errors.begin(), errors.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    Testing::TemporaryFolder data;
    Testing::LogCapture log;
    std::string systemLocale = "en_US.UTF-8";
};

TEST_F(LocalizationTest, LanguagesAreTheGamesListInItsOrder)
{
    EXPECT_EQ(Localization::Languages(),
              (std::vector<std::string>{"Español", "English", "German", "Italian", "French", "Portuguese"}));
    // Another list: only its names are languages, and its fallback stands in for the rest.
    Localization::SetLanguages({{"German", "de"}, {"Español", "es"}}, "Español");
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"German", "Español"}));
    // English was in the fixture's list but is not in this one, so it can no longer be chosen.
    EXPECT_FALSE(Localization::SetCurrentLanguage("English"));
    systemLocale = "fr_FR.UTF-8";
    EXPECT_EQ(Localization::CurrentLanguage(), "Español");
    systemLocale = "de_AT";
    // "Español" is remembered from the lookup above; without the reset the new locale would not be
    // looked at. "de_AT" then matches the code "de", its region ignored.
    Localization::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "German");
}

TEST_F(LocalizationTest, ALanguageNamesItsFilesByItsFileNameOrElseByItsName)
{
    // "Spanish" is the optional third value in kLanguages. German has none and "Klingon" is not
    // listed, so both come back as they were given.
    EXPECT_EQ(Localization::FileName("Español"), "Spanish");
    EXPECT_EQ(Localization::FileName("German"), "German");
    EXPECT_EQ(Localization::FileName("Klingon"), "Klingon");
    // Its code names it to the outside (a web page's language); another name has none.
    EXPECT_EQ(Localization::Code("Español"), "es");
    EXPECT_EQ(Localization::Code("Klingon"), "");
}

TEST_F(LocalizationTest, ALanguageListThatCannotWorkIsRefused)
{
    // In order: no languages, a fallback outside the list, a name twice, a code twice, a code of
    // three letters, and an empty name.
    const std::pair<std::vector<Platform::InterfaceLanguage>, const char*> cases[] = {
        {{}, "English"},
        {{{"English", "en"}}, "German"},
        {{{"English", "en"}, {"English", "de"}}, "English"},
        {{{"English", "en"}, {"Inglés", "en"}}, "English"},
        {{{"English", "eng"}}, "English"},
        {{{"", "en"}}, ""},
    };
    for (auto& [languages, fallback] : cases) {
        SCOPED_TRACE(fallback);
        EXPECT_THROW(Localization::SetLanguages(languages, fallback), std::invalid_argument);
        EXPECT_EQ(Localization::Languages().size(), kLanguages.size()) << "a refused list changes nothing";
    }
}

TEST_F(LocalizationTest, FirstLaunchTakesTheSystemLanguageWhenTheGameHasIt)
{
    // Region, encoding and modifier are cut off, "-" parts like "_", and case does not count.
    // "deu" begins with "de" but is not that code, so it gets the fallback, as do "ja_JP", "C" and
    // an empty locale.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"}, {"es", "Español"}, {"pt-BR", "Portuguese"}, {"FR_fr", "French"},
        {"it_IT@euro", "Italian"}, {"en_GB", "English"}, {"ja_JP", "English"},   {"", "English"},
        {"C", "English"},          {"deu", "English"},
    };
    for (auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        systemLocale = locale;
        // Without this the language found for the previous case would be given again.
        Localization::Reset();
        EXPECT_EQ(Localization::CurrentLanguage(), language);
    }
    EXPECT_FALSE(Preferences::Default().HasKey(LanguageKey)) << "only a player's choice is kept";
}

TEST_F(LocalizationTest, DefaultSystemSourceReadsTheLocaleVariablesInOrder)
{
    const char* variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // The environment belongs to the whole process, so it is put back at the end. An empty
    // optional marks a variable that was not set, which differs from one set to "". The values are
    // copied, since a pointer from getenv may not outlive a later setenv.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        saved[variable] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    struct Case {
        std::map<std::string, std::string> environment;
        const char* language;
    };
    // LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG; an empty value is passed over.
    // LANGUAGE is a list parted by colons, of which the first entry that is not empty decides:
    // ":fr" gives French, while "ja:de" gives the fallback English, though both "de" later in the
    // list and LANG name a language the game has.
    const Case cases[] = {
        {{{"LANGUAGE", "de:en"}, {"LANG", "fr_FR.UTF-8"}}, "German"},
        {{{"LANGUAGE", ""}, {"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "fr_FR"}}, "Italian"},
        {{{"LC_MESSAGES", "pt_PT"}, {"LANG", "es_ES"}}, "Portuguese"},
        {{{"LANG", "es_ES.UTF-8"}}, "Español"},
        {{{"LANGUAGE", "ja:de"}, {"LANG", "de_DE"}}, "English"},
        {{{"LANGUAGE", ":fr"}}, "French"},
        {{}, "English"},
    };
    // A null source brings back the built-in one, which reads the environment.
    Localization::SetSystemLanguageSource(nullptr);
    for (auto& test : cases) {
        for (const char* variable : variables) {
            auto value = test.environment.find(variable);
            if (value == test.environment.end()) {
                // A variable the case does not name is removed, or a value from the machine or the
                // previous case would decide the result.
                unsetenv(variable);
            } else {
                setenv(variable, value->second.c_str(), 1);
            }
        }
        Localization::Reset();
        EXPECT_EQ(Localization::CurrentLanguage(), test.language) << "case " << (&test - cases);
    }
    // The checks above are EXPECT, not ASSERT, so a failed case still reaches this restoring loop.
    for (auto& [variable, value] : saved) {
        if (value) {
            setenv(variable.c_str(), value->c_str(), 1);
        } else {
            unsetenv(variable.c_str());
        }
    }
}

TEST_F(LocalizationTest, ChoiceSurvivesARelaunchInItsOwnKey)
{
    systemLocale = "fr_FR";
    EXPECT_TRUE(Localization::SetCurrentLanguage("Italian"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Italian");
    // Names are matched exactly: another case, a code or an empty string is refused, and the
    // earlier choice stays.
    for (const char* other : {"Klingon", "italian", "it", ""}) {
        EXPECT_FALSE(Localization::SetCurrentLanguage(other)) << other;
    }
    EXPECT_EQ(Localization::CurrentLanguage(), "Italian");

    // The locale now names a third language, so a lost choice would show up as German.
    systemLocale = "de_DE";
    ReopenPreferences();
    EXPECT_EQ(Localization::CurrentLanguage(), "Italian");
    EXPECT_EQ(Preferences::Default().GetString(LanguageKey), "Italian");
    EXPECT_FALSE(Preferences::Default().HasKey("DATABASE_PLAYER_PREFS_KEY"));
}

TEST_F(LocalizationTest, SavedChoiceThatIsNotALanguageIsIgnored)
{
    // French is neither the fallback nor a saved value, so getting it proves that the system
    // language was asked again. "de" is refused because the key holds names, not codes.
    systemLocale = "fr_FR";
    for (const char* saved : {"Klingon", "de", ""}) {
        SCOPED_TRACE(saved);
        Preferences::Default().SetString(LanguageKey, saved);
        ReopenPreferences();
        EXPECT_EQ(Localization::CurrentLanguage(), "French");
    }
    // Stored as another kind it reads as nothing, too.
    Preferences::Default().SetInt(LanguageKey, 3);
    ReopenPreferences();
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
}

TEST_F(LocalizationTest, ListenersHearAChangeWithTheNewTextsAndNotAfterRemoval)
{
    // The listener looks up a text while it is being called, so this records whether the new
    // language was already in force at that moment.
    std::vector<std::string> heard;
    int id = Localization::AddLanguageChangedListener([&] { heard.push_back(Localization::Term("new_testament")); });
    int calls = 0;
    int other = Localization::AddLanguageChangedListener([&] { ++calls; });

    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    EXPECT_EQ(heard, std::vector<std::string>{"Neues Testament"});
    EXPECT_EQ(calls, 1);

    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    // Choosing the same language succeeds, so the return value tells whether the name is valid,
    // not whether something changed.
    EXPECT_TRUE(Localization::SetCurrentLanguage("German")) << "choosing the current language again";
    EXPECT_EQ(calls, 1) << "nothing changed, nothing to hear";

    Localization::RemoveLanguageChangedListener(id);
    // The second listener still counts this change, from 1 to 2, so removing by id leaves the
    // others registered.
    ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(calls, 2);
    Localization::RemoveLanguageChangedListener(other);
    ASSERT_TRUE(Localization::SetCurrentLanguage("French"));
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, RealCatalogsGiveEachLanguagesTextsAndFormats)
{
    std::string english = Localization::Term("new_testament");
    EXPECT_EQ(english, "New Testament");
    EXPECT_EQ(Localization::Format("adult_check_description", 12, 30), "To continue, answer: what is 12 + 30?");

    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    EXPECT_EQ(Localization::Term("new_testament"), "Neues Testament");
    EXPECT_EQ(Localization::Format("chapter_tab", 3), "Kapitel 3");
    EXPECT_EQ(Localization::Format("options_remove_user_confirmation", std::string("Ana")),
              "Möchten Sie Ana wirklich entfernen? Alle Sterne dieses Lesers werden gelöscht.");
    // A missing key or a bad placeholder would have been logged, so an empty log shows that the
    // texts came from the catalogs without falling back.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LocalizationTest, MissingTextsFallBackToEnglishThenToTheKey)
{
    // The literals are split after \x04 because a hex escape takes in the hex digits that follow
    // it: "\x04A" would be one character. Cutting the last byte removes the final NUL, which
    // damages the catalog.
    std::string corrupt = Testing::CatalogBytes({{"a\x04" "A", "A de"}});
    corrupt.resize(corrupt.size() - 1);
    // English has both keys, German only "a" and in big-endian order, French is damaged, and
    // Portuguese has no file.
    UseCatalogs({
        {"en", Testing::CatalogBytes({{"a\x04" "A", "A en"}, {"b\x04" "B", "B en"}})},
        {"de", Testing::CatalogBytes({{"a\x04" "A", "A de"}}, true)},
        {"fr", corrupt},
    });

    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    EXPECT_EQ(Localization::Term("a"), "A de");
    EXPECT_EQ(Localization::Term("b"), "B en");
    EXPECT_EQ(Localization::Term("nowhere"), "nowhere");
    EXPECT_EQ(Localization::Term("nowhere"), "nowhere");
    EXPECT_EQ(ErrorsNaming("nowhere"), 1u) << "a missing key is logged once";
    // The one error is for "nowhere". Taking "b" from English was not logged, so a text not yet
    // translated makes no noise.
    EXPECT_EQ(log.Errors().size(), 1u);

    // A damaged or absent catalog is logged once and English stands in.
    ASSERT_TRUE(Localization::SetCurrentLanguage("French"));
    EXPECT_EQ(Localization::Term("a"), "A en");
    EXPECT_EQ(Localization::Term("b"), "B en");
    // Two lookups, one error: the failed load is remembered and not tried again for each text.
    EXPECT_EQ(ErrorsNaming("fr.mo"), 1u);
    ASSERT_TRUE(Localization::SetCurrentLanguage("Portuguese"));
    EXPECT_EQ(Localization::Term("a"), "A en");
    EXPECT_EQ(Localization::Term("a"), "A en");
    EXPECT_EQ(ErrorsNaming("pt.mo"), 1u);
}

TEST_F(LocalizationTest, FormatGivesTheUnformattedTextForABadPlaceholder)
{
    UseCatalogs({{"en", Testing::CatalogBytes({
                            {"swapped\x04" "S", "{1} before {0}"},
                            {"braces\x04" "B", "{{{0}}}"},
                            {"open\x04" "O", "Hello {0"},
                            {"gap\x04" "G", "{0} and {2}"},
                            {"named\x04" "N", "Hi {name}"},
                        })}});
    EXPECT_EQ(Localization::Format("swapped", "x", "y"), "y before x");
    // Doubled braces stand for one: "{{" gives "{", "{0}" gives 7 and "}}" gives "}".
    EXPECT_EQ(Localization::Format("braces", 7), "{7}");
    EXPECT_TRUE(log.Errors().empty());

    // "open" lacks its closing brace, "gap" asks for a third argument when two are given, and
    // "named" has no number.
    for (const char* key : {"open", "gap", "named"}) {
        SCOPED_TRACE(key);
        // Empties the log so that the count below belongs to this key alone.
        log.Clear();
        std::string expected = Localization::Term(key);
        EXPECT_EQ(Localization::Format(key, 1, 2), expected);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_TRUE(log.HasError(key));
    }
    log.Clear();
    EXPECT_EQ(Localization::Format("unknown", 1), "unknown");
    // The key itself serves as the text, and the lookup's error is the only one; formatting adds
    // none.
    EXPECT_EQ(ErrorsNaming("unknown"), 1u);
}

}  // namespace
