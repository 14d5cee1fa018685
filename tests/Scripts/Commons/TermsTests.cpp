// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Localizations/LocalizationTerms.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

// Every key the code or the layouts use has a text in every language.
TEST(LocalizationTermsTest, EveryKeyIsTranslatedInEveryLanguage)
{
    GameStartup::Reset();
    Testing::TemporaryFolder folder;
    Platform::Preferences::SetDefault(std::make_unique<Platform::Preferences>(folder.Path() / "preferences.sqlite"));
    Testing::LogCapture log;
    // Pins the count, since an empty language list would let the loops below pass without checking
    // a single term.
    ASSERT_EQ(Platform::Localization::Languages().size(), 6u);
    for (const std::string& language : Platform::Localization::Languages()) {
        ASSERT_TRUE(Platform::Localization::SetCurrentLanguage(language));
        for (std::string_view key : LocalizationTerms::All) {
            std::string text = Platform::Localization::Term(std::string(key));
            EXPECT_FALSE(text.empty()) << key << " in " << language;
            // A text equal to its own key counts as untranslated, so a term whose wording matches
            // its key would fail here too.
            EXPECT_NE(text, key) << key << " in " << language;
        }
    }
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    GameStartup::Reset();
}
