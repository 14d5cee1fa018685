// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Ui/LocalizedText.h"
#include "Platform/Ui/TextLabel.h"
#include "tests/Platform/Ui/UiTestSupport.h"

#include <gmock/gmock.h>

using namespace Platform;

namespace {

// Checks that a label bound to a term shows that term's text in the current language, and changes
// it when the language or the term changes. The fixture sets up the languages, then each test
// loads a small scene and reads its labels by path. Languages are set through static calls, not on
// a scene, so SetUp puts them in place before each test.
class LocalizedTextTest : public Testing::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        Localization::SetLanguages({{"English", "en"}, {"Español", "es"}, {"German", "de"}}, "English");
        // A fixed answer keeps the tests independent of the language of the machine they run on.
        Localization::SetSystemLanguageSource([] { return std::string("en_GB.UTF-8"); });
    }
    TextLabel* Tab(const std::string& path) { return Find(path)->GetComponent<TextLabel>(); }
};

TEST_F(LocalizedTextTest, BoundLabelShowsTheTermAndFollowsTheLanguage)
{
    Load(R"({ "name": "Tabs", "children": [
        { "name": "First", "components": [ { "type": "TextLabel" }, { "type": "LocalizedText", "term": "old_testament" } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "TextLabel", "text": "unset" },
            { "type": "LocalizedText", "term": "new_testament" } ] },
        { "name": "Plain", "components": [ { "type": "TextLabel", "text": "Written by code" } ] } ] })");
    EXPECT_EQ(Tab("Tabs/First")->Text(), "Old Testament");
    // The inactive object keeps the text from its scene data, so its binding has not written to
    // the label yet.
    EXPECT_EQ(Tab("Tabs/Hidden")->Text(), "unset");

    ASSERT_TRUE(Localization::SetCurrentLanguage("Español"));
    EXPECT_EQ(Tab("Tabs/First")->Text(), Localization::Term("old_testament"));
    // Without this check, a language change that did nothing would still pass the comparison
    // above, with English on both sides.
    EXPECT_NE(Tab("Tabs/First")->Text(), "Old Testament");
    EXPECT_EQ(Tab("Tabs/Plain")->Text(), "Written by code");

    // An object shown later shows the language of that moment.
    Find("Tabs/Hidden")->SetActive(true);
    EXPECT_EQ(Tab("Tabs/Hidden")->Text(), Localization::Term("new_testament"));

    // A destroyed label no longer listens.
    engine().Destroy(Find("Tabs/First"));
    Step();
    ASSERT_TRUE(Localization::SetCurrentLanguage("German"));
    EXPECT_EQ(Tab("Tabs/Hidden")->Text(), Localization::Term("new_testament"));
    // Also covers the destroyed label: the change to German must not log an error through its old
    // binding.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(LocalizedTextTest, ChangingTheTermTranslatesAtOnce)
{
    SceneObject* label = Load(R"({ "name": "Caption", "components": [ { "type": "TextLabel" },
        { "type": "LocalizedText", "term": "old_testament" } ] })");
    label->GetComponent<LocalizedText>()->SetTerm("new_testament");
    EXPECT_EQ(label->GetComponent<TextLabel>()->Text(), "New Testament");
}

}  // namespace
