// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Json/Json.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Persistence/Statement.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

namespace {

class UserProfilesTest : public Testing::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // Set before profiles are made, because a new profile takes its name from the current
        // language.
        Platform::Localization::SetCurrentLanguage("English");
        StartDatabase();
    }
    void StartDatabase() { Load(R"({ "name": "Services", "components": [ { "type": "DatabaseService" } ] })"); }
    // Quits, clears the running services and starts the database again. The list has to be loaded
    // anew afterwards; pointers taken earlier still refer to the old records.
    void Relaunch()
    {
        engine().SendAppQuit();
        Restart();
        StartDatabase();
    }
    // Looked up on each call, so it gives the service that is running now, also after a restart.
    DatabaseService& database() { return *InstanceLocator::Get<DatabaseService>(); }
    // Gives the inner text of the profiles, taken out of the saved map. The marker covers both a
    // map that cannot be parsed and one without profiles.
    std::string SavedUsers()
    {
        auto saved = Platform::JsonParse(Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, "{}"));
        return saved && saved->contains("USERS") ? (*saved)["USERS"].get<std::string>() : "<none>";
    }
};

}  // namespace

TEST_F(UserProfilesTest, FirstStartMakesOneDefaultProfileAndSavesIt)
{
    int askedToKeep = 0;
    Platform::Application::SetKeepDataRequest([&] { ++askedToKeep; });
    auto users = UserProfiles::LoadOrCreate();
    EXPECT_EQ(askedToKeep, 1) << "the first reader's stars are worth keeping for good";
    ASSERT_EQ(users->size(), 1u);
    const User& first = *users->front();
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(first.Name, Platform::Localization::Term("user_default_name"));
    EXPECT_NE(first.Name, "user_default_name");
    EXPECT_EQ(first.AvatarIndex, 0);
    EXPECT_TRUE(first.Progress.empty());
    EXPECT_EQ(InstanceLocator::Get<Users>(), users);
    EXPECT_TRUE(User::IsIdentity(first.Identity)) << first.Identity;
    EXPECT_EQ(SavedUsers(), R"([{"Id":1,"Name":")" + first.Name + R"(","ImagePath":"","AvatarIndex":0,"Progress":{},"Identity":")" +
                                first.Identity + R"("}])");

    // The name is text: another language later renames nobody.
    Platform::Localization::SetCurrentLanguage("German");
    Relaunch();
    auto again = UserProfiles::LoadOrCreate();
    EXPECT_EQ(*again->front(), first);
    EXPECT_EQ(askedToKeep, 1) << "a load asks nothing";
    Platform::Application::SetKeepDataRequest(nullptr);
}

// A number once given is never given again on the device, not even after
// its reader was removed and the game restarted; every reader is a child of
// its own identity.
TEST_F(UserProfilesTest, NewProfilesNeverTakeANumberGivenBefore)
{
    UserProfiles::LoadOrCreate();
    UserProfiles::Create();
    UserProfiles::Create();
    auto users = UserProfiles::List();
    UserProfiles::Remove(users->front());
    auto added = UserProfiles::Create();
    UserProfiles::Remove(users->back());
    Relaunch();
    users = UserProfiles::LoadOrCreate();
    added = UserProfiles::Create();
    std::vector<int> ids;
    std::set<std::string> identities;
    for (auto& user : *users) {
        ids.push_back(user->Id);
        identities.insert(user->Identity);
    }
    EXPECT_THAT(ids, ::testing::ElementsAre(2, 3, 5));
    EXPECT_EQ(identities.size(), 3u);
    UserProfiles::Rename(*added, "");
    UserProfiles::ChangeAvatar(*users->front(), 15);
    Relaunch();
    auto loaded = UserProfiles::LoadOrCreate();
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ((*loaded)[0]->AvatarIndex, 15);
    EXPECT_EQ((*loaded)[2]->Name, "");
}

TEST_F(UserProfilesTest, ANewProfileGetsTheFirstAvatarNoOtherProfileHas)
{
    UserProfiles::LoadOrCreate();  // avatar 0
    auto users = UserProfiles::List();
    EXPECT_EQ(UserProfiles::Create()->AvatarIndex, 1);
    UserProfiles::ChangeAvatar(*users->front(), 2);
    // The first profile moved from 0 to 2 and the second has 1, which makes 0 the lowest free
    // avatar.
    EXPECT_EQ(UserProfiles::Create()->AvatarIndex, 0);  // 0 is free again
    EXPECT_EQ(users->back()->Name, Platform::Localization::Term("user_default_name"));

    // Builds a list in which nothing but the avatars is set, to try the choice by itself without
    // saving.
    auto avatars = [](std::initializer_list<int> taken) {
        Users list;
        for (int avatar : taken) {
            auto user = std::make_shared<User>();
            user->AvatarIndex = avatar;
            list.push_back(user);
        }
        return UserProfiles::NextAvatar(list);
    };
    EXPECT_EQ(avatars({}), 0);
    EXPECT_EQ(avatars({-1, 0, 1, 3}), 2);  // a photo profile takes no avatar
    // All sixteen are used once, so the tie goes to the lowest. In the next case 0 and 1 are used
    // twice, which makes 2 the first of the least used.
    EXPECT_EQ(avatars({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), 0);
    EXPECT_EQ(avatars({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1}), 2);  // then the least used
    EXPECT_EQ(avatars({99, 0}), 1);  // an index out of range counts for none
}

TEST_F(UserProfilesTest, BestResultsAreKeptAndFirstFinishesAndImprovementsSave)
{
    auto users = UserProfiles::LoadOrCreate();
    User& reader = *users->front();

    // A first finish without stars is a finished level: saved at once, there after a restart.
    EXPECT_TRUE(UserProfiles::RecordLevelResult(reader, GameMode::Bible, 1, 1, 0, nullptr));
    EXPECT_THAT(SavedUsers(), ::testing::HasSubstr(R"("Progress":{"Bible":{"1":{"1":0}}})"));
    std::string before = SavedUsers();
    EXPECT_FALSE(UserProfiles::RecordLevelResult(reader, GameMode::Bible, 1, 1, 0, nullptr));
    EXPECT_EQ(SavedUsers(), before);
    Relaunch();
    users = UserProfiles::LoadOrCreate();
    User& reloaded = *users->front();
    ASSERT_NE(reloaded.Progress.Find(GameMode::Bible), nullptr);
    EXPECT_EQ(*reloaded.Progress.Find(GameMode::Bible)->Find(1)->Find(1), 0);

    Platform::Json levels = Platform::Json::parse(R"([{ "type": 1, "image": "a", "response1": "x" },
      { "type": 1, "image": "b", "response1": "x", "response2": "y", "response3": "z", "response4": "w" }])");
    Chapter chapter(1, levels, UserProfiles::ProgressOf(reloaded, GameMode::Bible, 1));
    EXPECT_TRUE(UserProfiles::RecordLevelResult(reloaded, GameMode::Bible, 1, 2, 3, &chapter));
    EXPECT_EQ(chapter.Levels()[1]->Progress(), 3);
    EXPECT_THAT(SavedUsers(), ::testing::HasSubstr(R"("Progress":{"Bible":{"1":{"1":0,"2":3}}})"));

    std::string best = SavedUsers();
    EXPECT_FALSE(UserProfiles::RecordLevelResult(reloaded, GameMode::Bible, 1, 2, 2, &chapter));
    EXPECT_EQ(*reloaded.Progress.Find(GameMode::Bible)->Find(1)->Find(2), 3);
    EXPECT_EQ(SavedUsers(), best);

    // Reading the progress of an unplayed chapter adds nothing.
    EXPECT_TRUE(UserProfiles::ProgressOf(reloaded, GameMode::Animals, 4).empty());
    EXPECT_EQ(reloaded.Progress.Find(GameMode::Animals), nullptr);
}

TEST_F(UserProfilesTest, UnreadableSavedProfilesNeverWipeStars)
{
    struct Case {
        const char* saved;
        std::size_t profiles;
        const char* firstName;
    };
    // The first text is no JSON, the second is JSON but no list, and the third is a list of three
    // entries from which two profiles can be read. Ana's stars must survive the faulty entries
    // beside her.
    const Case cases[] = {
        {R"(not json)", 1, nullptr},
        {R"({"Id":1})", 1, nullptr},
        {R"([{"Id":1,"Name":"Ana","Progress":{"Bible":{"1":{"1":3}}}}, 7, {"Id":"x","Name":"Bo"}])", 2, "Ana"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.saved);
        Restart();
        StartDatabase();
        // Cleared here so that the count of errors below belongs to this case alone.
        log.Clear();
        database().Set(Constants::DATABASE_USERS_KEY, std::string(item.saved), true, true, true);
        auto users = UserProfiles::LoadOrCreate();
        ASSERT_EQ(users->size(), item.profiles);
        if (item.firstName) {
            EXPECT_EQ(users->front()->Name, item.firstName);
            EXPECT_EQ(*users->front()->Progress.Find(GameMode::Bible)->Find(1)->Find(1), 3);
        } else {
            EXPECT_EQ(users->front()->Id, 1);  // nothing readable: the first profile is made
        }
        // One error for a load, even for the list with two faulty entries.
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // Every unreadable text has a key of its own: a later fault never replaces an earlier copy.
    EXPECT_EQ(database().Get<std::string>(UserProfiles::DATABASE_USERS_UNREADABLE_KEY), cases[0].saved);
    EXPECT_EQ(database().Get<std::string>(UserProfiles::DATABASE_USERS_UNREADABLE_KEY + "_2"), cases[1].saved);
    EXPECT_EQ(database().Get<std::string>(UserProfiles::DATABASE_USERS_UNREADABLE_KEY + "_3"), cases[2].saved);
    // The same text read again is not copied again.
    Relaunch();
    // Three copies exist by now, so copying the same text again would show up under the key ending
    // in "_4".
    UserProfiles::LoadOrCreate();
    EXPECT_FALSE(database().ContainsKey(UserProfiles::DATABASE_USERS_UNREADABLE_KEY + "_4"));
}

TEST_F(UserProfilesTest, TheCurrentProfileIsTheListsOwnRecord)
{
    auto users = UserProfiles::LoadOrCreate();
    UserProfiles::Choose(users->front());
    // Changes the name through the current profile and saves the list. The new name reaches the
    // saved text just because both refer to one record.
    InstanceLocator::Get<User>()->Name = "Changed";
    UserProfiles::Save();
    EXPECT_THAT(SavedUsers(), ::testing::HasSubstr(R"("Name":"Changed")"));
}

// Before the saved profiles are read, nothing is made or saved over them.
TEST_F(UserProfilesTest, AnUnloadedDatabaseMakesAndSavesNothing)
{
    Platform::Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY,
                                               R"({"USERS":"[{\"Id\":1,\"Name\":\"Ana\"}]"})");
    Restart();
    // Reads fail with an error code while other operations go through. It is set before the
    // database starts, so its first load is the one that fails.
    Platform::Preferences::SetFailureInjection([](Platform::Preferences::Operation operation, const std::string&) {
        return operation == Platform::Preferences::Operation::Read ? 10 : 0;  // SQLITE_IOERR
    });
    StartDatabase();
    EXPECT_FALSE(database().IsLoaded());
    EXPECT_EQ(UserProfiles::LoadOrCreate(), nullptr);
    EXPECT_EQ(UserProfiles::Create(), nullptr);  // "Add reader"
    EXPECT_FALSE(UserProfiles::CanCreate());
    // Lifted before the quit, so a write at that point would succeed. The text being unchanged
    // then shows that the service held back by itself.
    Platform::Preferences::SetFailureInjection(nullptr);
    engine().SendAppQuit();
    EXPECT_EQ(SavedUsers(), R"([{"Id":1,"Name":"Ana"}])");

    // Loads in the running service without a relaunch, and the profile that could not be read
    // before is there.
    ASSERT_TRUE(database().RetryLoad());
    auto users = UserProfiles::LoadOrCreate();
    ASSERT_EQ(users->size(), 1u);
    EXPECT_EQ(users->front()->Name, "Ana");
}

// Control and format characters in a name (a terminal's escapes, a bell,
// NUL, bidirectional overrides, zero-width marks) are taken out wherever a
// name comes in: typed, saved, or read from an older save.
TEST_F(UserProfilesTest, NamesLoseControlAndFormatCharactersAtEveryEntry)
{
    struct Case {
        std::string name;
        std::string kept;
    } cases[] = {
        {"Ana", "Ana"},
        {"Jos\xC3\xA9 \xF0\x9F\x90\xBB", "Jos\xC3\xA9 \xF0\x9F\x90\xBB"},  // letters and emoji stay
        {"\x1B[31mLeo\x1B[0m\x07", "[31mLeo[0m"},
        {std::string("Mi\0a", 4), "Mia"},
        {"\xE2\x80\xAEoeZ\xE2\x80\xAC", "oeZ"},                    // U+202E ... U+202C
        {"Z\xE2\x80\x8Bo\xEF\xBB\xBF\xC2\xAD" "e\xE2\x81\xA6", "Zoe"},  // U+200B, U+FEFF, U+00AD, U+2066
        {"Bo\xC2\x85\xC2\x9B", "Bo"},                                  // C1 controls
        {"\xF3\xA0\x80\x81Tag", "Tag"},                                // U+E0001
        {"An\xFF\xC0\xAF" "a", "Ana"},                                     // not UTF-8, an overlong slash
    };
    auto users = UserProfiles::LoadOrCreate();
    for (const Case& item : cases) {
        SCOPED_TRACE(item.kept);
        EXPECT_EQ(UserProfiles::StripInvisible(item.name), item.kept);
        UserProfiles::Rename(*users->front(), item.name);
        EXPECT_EQ(users->front()->Name, item.kept);
    }

    // A save written before names were cleaned: the name is mended, the old text kept aside.
    Platform::Json list = Platform::Json::array({Platform::Json{{"Id", 1}, {"Name", "\x1B]0;pwned\x07Leo"}}});
    database().Set(Constants::DATABASE_USERS_KEY, Platform::JsonCompactText(list), true, true, true);
    Relaunch();
    users = UserProfiles::LoadOrCreate();
    EXPECT_EQ(users->front()->Name, "]0;pwnedLeo");
    EXPECT_TRUE(database().ContainsKey(UserProfiles::DATABASE_USERS_UNREADABLE_KEY));
}

// Names as long as the name field takes, never cut inside a character; no
// more readers than the game keeps, and a saved list past either is kept aside.
TEST_F(UserProfilesTest, NamesAndReadersHaveTheirLimits)
{
    const std::string longName = "\xC3\xA9" + std::string(30, 'a');  // "é" and 30 more: 31 characters
    // The limit counts characters, not bytes: "é" and 23 letters make 24 characters in 25 bytes.
    EXPECT_EQ(UserProfiles::CutName(longName), "\xC3\xA9" + std::string(23, 'a'));
    EXPECT_EQ(UserProfiles::CutName("Ana"), "Ana");

    auto users = UserProfiles::LoadOrCreate();
    UserProfiles::Rename(*users->front(), longName);
    EXPECT_EQ(users->front()->Name.size(), 25u);  // 24 characters, the first of two bytes
    // Fills the list up to the cap through the normal call, which then gives null and leaves the
    // list as it was.
    while (users->size() < UserProfiles::MAX_READERS) {
        ASSERT_TRUE(UserProfiles::Create());
    }
    EXPECT_EQ(UserProfiles::Create(), nullptr);
    EXPECT_EQ(users->size(), UserProfiles::MAX_READERS);

    Platform::Json list = Platform::Json::array();
    // Five readers too many, each with a name of 100 letters, so one list breaks both limits. The
    // part that fits is loaded, and the full text is kept under the unreadable key.
    for (std::size_t i = 0; i < UserProfiles::MAX_READERS + 5; ++i) {
        list.push_back(Platform::Json{{"Id", i + 1}, {"Name", std::string(100, 'x')}});
    }
    database().Set(Constants::DATABASE_USERS_KEY, Platform::JsonCompactText(list), true, true, true);
    Relaunch();
    // After the relaunch, so that just the errors from reading the profiles are counted.
    log.Clear();
    auto loaded = UserProfiles::LoadOrCreate();
    EXPECT_EQ(loaded->size(), UserProfiles::MAX_READERS);
    EXPECT_EQ(loaded->front()->Name, std::string(24, 'x'));
    EXPECT_EQ(database().Get<std::string>(UserProfiles::DATABASE_USERS_UNREADABLE_KEY), Platform::JsonCompactText(list));
    EXPECT_EQ(log.Errors().size(), 1u);
}

// A removed reader's history goes with it, and only its own: the new
// reader that comes after it, and one sharing its number (as a save of an
// older version may hold), show none of it.
TEST_F(UserProfilesTest, ARemovedReaderTakesItsHistoryAndOnlyItsOwn)
{
    UserProfiles::LoadOrCreate();
    UserProfiles::Create();
    UserProfiles::Create();
    auto users = UserProfiles::List();
    (*users)[2]->Id = 2;  // numbers 1, 2, 2
    {
        PlayHistory history = PlayHistory::Open();
        for (auto& user : *users) {
            ASSERT_TRUE(history.Append({user->Identity, GameMode::Bible, 1, 1, 2, 100, LevelType::Questions}));
        }
    }
    const std::string removed = (*users)[1]->Identity;
    const std::string sameNumber = (*users)[2]->Identity;
    UserProfiles::Remove((*users)[1]);
    auto added = UserProfiles::Create();
    PlayHistory history = PlayHistory::Open();
    EXPECT_TRUE(history.Rows(removed).empty());
    EXPECT_EQ(history.Rows(sameNumber).size(), 1u);
    EXPECT_EQ(history.Rows(users->front()->Identity).size(), 1u);
    EXPECT_TRUE(history.Rows(added->Identity).empty());
    EXPECT_FALSE(history.LastPlayed(added->Identity));
}

// A save turns into text only the readers that changed, yet the stored bytes
// are always those of the whole list made anew, however a reader was changed.
TEST_F(UserProfilesTest, SavedBytesAreTheWholeListsTextAfterEveryKindOfChange)
{
    auto users = UserProfiles::LoadOrCreate();
    User& first = *users->front();
    UserProfiles::Rename(first, "Ana \"A\" \\ Zoë");
    UserProfiles::RecordLevelResult(first, GameMode::Bible, 1, 2, 3, nullptr);
    // The saved format itself, pinned byte for byte.
    EXPECT_EQ(Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY),
              R"({"USERS_HIGHEST_NUMBER":1,"USERS":"[{\"Id\":1,\"Name\":\"Ana \\\"A\\\" \\\\ Zoë\",\"ImagePath\":\"\",\"AvatarIndex\":0,)"
              R"(\"Progress\":{\"Bible\":{\"1\":{\"2\":3}}},\"Identity\":\")" + first.Identity + R"(\"}]"})");

    auto second = UserProfiles::Create();
    auto third = UserProfiles::Create();
    auto expectWholeList = [&](const char* after) {
        Platform::Json map = Platform::Json::object();
        map[UserProfiles::DATABASE_USERS_HIGHEST_NUMBER_KEY] = 3;
        map[Constants::DATABASE_USERS_KEY] = UserProfiles::ToText(*users);
        EXPECT_EQ(Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY), Platform::JsonCompactText(map))
            << after;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a better result", [&] { UserProfiles::RecordLevelResult(*second, GameMode::Animals, 2, 7, 2, nullptr); }},
        {"a change made in place, then a save", [&] {
             third->AvatarIndex = 5;
             UserProfiles::Save();
         }},
        // Reading a level's stars adds an entry in place; a later save of
        // another reader still writes it.
        {"an entry added in place, then another reader's result", [&] {
             third->Progress[GameMode::Bible][4][1];
             UserProfiles::RecordLevelResult(first, GameMode::Bible, 1, 3, 1, nullptr);
         }},
        {"a name with bytes that are not UTF-8", [&] { UserProfiles::Rename(*second, "Bad \xff name"); }},
        {"a removed reader", [&] { UserProfiles::Remove(users->front()); }},
        {"the same profile twice in the list", [&] {
             users->push_back(users->front());
             UserProfiles::Save();
         }},
        {"a new list made of new records", [&] {
             auto fresh = std::make_shared<Users>();
             for (auto& user : *users) {
                 fresh->push_back(std::make_shared<User>(*user));
             }
             fresh->back()->Name = "Copy";
             InstanceLocator::Bind<Users>(fresh, true);
             users = fresh;
             UserProfiles::Save();
         }},
    };
    for (auto& [after, change] : changes) {
        change();
        expectWholeList(after);
    }
}

// A store written by the version before identities (three readers with
// stars, their history filed by number, and one row of a number no reader
// carries): every reader is read with its stars and given an identity once,
// its rows are filed under it, and the row of nobody is kept aside whole.
TEST_F(UserProfilesTest, AStoreOfTheVersionBeforeIdentitiesIsReadMovedAndKeptWithoutLoss)
{
    engine().SendAppQuit();
    Platform::Preferences::SetDefault(nullptr);
    const std::filesystem::path file = data->Path() / "preferences.sqlite";
    for (const char* ending : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + ending);
    }
    std::filesystem::copy_file("tests/Scripts/Commons/Fixtures/store-before-identities.sqlite", file);
    Restart();
    StartDatabase();
    auto users = UserProfiles::LoadOrCreate();
    ASSERT_EQ(users->size(), 3u);
    std::vector<std::string> identities;
    for (auto& user : *users) {
        EXPECT_TRUE(User::IsIdentity(user->Identity));
        identities.push_back(user->Identity);
    }
    const User& ana = *(*users)[0];
    EXPECT_EQ(ana.Name, "Ana");
    EXPECT_EQ(ana.AvatarIndex, 3);
    std::vector<std::string> faults;
    const User saved = User::FromJson(Platform::Json::parse(R"({"Progress":{"Bible":{"1":{"1":3,"2":0}},"Animals":{"2":{"5":1}}}})"), faults);
    EXPECT_EQ(ana.Progress, saved.Progress);
    EXPECT_EQ((*users)[1]->AvatarIndex, -1);
    EXPECT_EQ((*users)[2]->Name, "Mia");
    {
        PlayHistory history = PlayHistory::Open();
        EXPECT_THAT(history.Rows(identities[0]),
                    ::testing::ElementsAre(PlayRecord{identities[0], GameMode::Animals, 2, 5, 1, 1766560200, LevelType::TextSelection},
                                           PlayRecord{identities[0], GameMode::Bible, 1, 2, 0, 1766560100, LevelType::ImageSelection},
                                           PlayRecord{identities[0], GameMode::Bible, 1, 1, 3, 1766560000, LevelType::ImageSelection},
                                           PlayRecord{identities[0], GameMode::Bible, 1, 1, 2, 1766500000, LevelType::ImageSelection}));
        EXPECT_TRUE(history.Rows(identities[1]).empty());
        EXPECT_EQ(history.Rows(identities[2]).size(), 1u);
        Platform::Statement aside = Platform::Preferences::Default().Prepare(
            "SELECT reader, mode, chapter, level, stars, time, kind FROM play_history_unmatched", "reading");
        ASSERT_TRUE(aside.Step());
        EXPECT_EQ(aside.Int(0), 7);
        EXPECT_EQ(aside.Int(5), 1766400000);
        EXPECT_FALSE(aside.Step());
    }
    // The next start reads the same identities and moves nothing again.
    Relaunch();
    users = UserProfiles::LoadOrCreate();
    for (std::size_t i = 0; i < users->size(); ++i) {
        EXPECT_EQ((*users)[i]->Identity, identities[i]);
    }
    EXPECT_EQ(PlayHistory::Open().Rows(identities[0]).size(), 4u);
}
