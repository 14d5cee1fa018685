// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Localization/Localization.h"
#include "Platform/Json/Json.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Resources/Resources.h"
#include "Scripts/Commons/AppSettings.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>

#include <fstream>

using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

namespace {

// Feeds the saved data and settings readers input that is nested very deeply, broken or absent,
// and checks that they return something usable and log the reason. Nested builds balanced
// brackets, so depth 2 gives "[[]]": valid JSON whose only difficulty is its depth. The saved-data
// tests put such text into the preferences and then start the database service, either as part of
// the map itself or inside the text of one entry. The settings test instead points the resource
// roots at a folder of its own for each case.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class BoundedSavedDataTest : public Testing::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Platform::Localization::SetCurrentLanguage("English");
    }
    // The preference has to be written before the scene is loaded, because the service takes its
    // map from there when it starts. The reference belongs to the running service, not to the
    // caller.
    DatabaseService& Launch(const std::string& savedMap)
    {
        Platform::Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, savedMap);
        Load(R"({ "name": "Services", "components": [ { "type": "DatabaseService" } ] })");
        return *InstanceLocator::Get<DatabaseService>();
    }
};

}  // namespace

// Each of these crashed every launch by overflowing the stack: copying the
// loaded map, or printing a profile for the error message.
TEST_F(BoundedSavedDataTest, DeepNestingInTheSavedMapOrTheProfilesIsReadAsUnreadableAndKept)
{
    const std::string deepMap = R"({"USERS":"[]","deep":)" + Nested(50'000) + "}";
    DatabaseService& database = Launch(deepMap);
    EXPECT_TRUE(database.IsLoaded());
    // The whole map is given up, not just its deep part, so the readable members do not come
    // through either.
    EXPECT_FALSE(database.ContainsKey("deep"));
    // Kept under the unreadable key or one of its numbered copies.
    bool kept = false;
    std::string key = DatabaseService::DATABASE_UNREADABLE_PREFS_KEY;
    // The key is advanced after each look, so the first pass tries the plain key and the following
    // ones the suffixes _2 to _9. The search stops at the first exact match.
    for (int copy = 2; copy <= 10 && !kept; ++copy) {
        kept = Platform::Preferences::Default().GetString(key) == deepMap;
        key = std::string(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY) + "_" + std::to_string(copy);
    }
    EXPECT_TRUE(kept) << "the unreadable map is kept aside";
}

TEST_F(BoundedSavedDataTest, DeepNestingInTheProfilesTextDoesNotCrashTheMenu)
{
    // Here the brackets are the content of a string, so the map around them is flat and loads
    // normally. The depth is met only when the profiles are parsed from that string.
    Platform::Json map = {{"USERS", Nested(100'000)}};
    DatabaseService& database = Launch(Platform::JsonCompactText(map));
    ASSERT_TRUE(database.IsLoaded());
    auto users = UserProfiles::LoadOrCreate();
    ASSERT_TRUE(users);
    EXPECT_EQ(users->size(), 1u) << "the menu still has a reader";
    EXPECT_TRUE(log.HasError("could not be read"));
    for (const std::string& line : log.Errors()) {
        // The profiles text is 200,000 characters long, so this bound proves that it is not copied
        // whole into the message. A failure prints just the first 80 characters for the same
        // reason.
        EXPECT_LT(line.size(), 2000u) << line.substr(0, 80);
    }
}

TEST(AppSettingsTest, ABrokenSettingsFileIsLoggedAndGivesNoAddress)
{
    struct Case {
        const char* text;
        const char* logged;
    };
    // A null text means that no file is written at all. The cut-off text is 18 characters long, so
    // the parser reports its end at column 19.
    const Case cases[] = {
        {nullptr, "cannot be found"},
        {R"({"SUPPORT_EMAIL": )", "cannot be read (parse error at line 1, column 19"},
        {"[]", "is not a JSON object"},
        {R"({"OTHER": "x"})", "has no member SUPPORT_EMAIL"},
        {R"({"SUPPORT_EMAIL": null})", "is not a text: null"},
    };
    auto roots = Platform::Resources::Roots();
    for (const Case& item : cases) {
        Testing::TemporaryFolder folder;
        if (item.text) {
            std::ofstream(folder.Path() / "Settings.json") << item.text;
        }
        Platform::Resources::SetRoots({folder.Path()});
        Testing::LogCapture log;
        EXPECT_EQ(AppSettings::Text("SUPPORT_EMAIL"), "");
        EXPECT_TRUE(log.HasError(item.logged)) << ::testing::PrintToString(log.Errors());
    }
    // The loop leaves the roots at the last case's folder; the check below is about the build's
    // own settings and needs the real ones.
    Platform::Resources::SetRoots(roots);
    Testing::LogCapture log;
    for (const char* name : {"SUPPORT_EMAIL", "APPS_PAGE_URL", "HOMEPAGE_URL", "URL_IOS_REVIEW_KIVO", "URL_IOS_REVIEW_KIVO_BIBLE"}) {
        // The returned text is ignored, because an empty address is allowed; only a logged error
        // counts as a failure.
        AppSettings::Text(name);
    }
    EXPECT_TRUE(log.Errors().empty()) << "the build's settings lack a member: " << ::testing::PrintToString(log.Errors());
}
