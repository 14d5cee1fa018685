#include "Platform/Persistence/Preferences.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/Shared/Persistence/OnDatabaseLoadedEvent.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>

using Platform::Preferences;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Events::EventDispatcher;
using Shared::Persistence::DatabaseService;
using Shared::Persistence::OnDatabaseLoadedEvent;

namespace {

constexpr const char* kServices = R"({ "name": "Services", "components": [ { "type": "DatabaseService" } ] })";

struct LoadedProbe {
    int heard = 0;
    bool value = false;
    void OnLoaded(const OnDatabaseLoadedEvent& event)
    {
        ++heard;
        value = event.Value;
    }
};

class DatabaseServiceTest : public Testing::ServicesTest {
protected:
    DatabaseService& Start()
    {
        Load(kServices);
        return *InstanceLocator::Get<DatabaseService>();
    }
    DatabaseService& Relaunch()
    {
        Restart();
        return Start();
    }
    std::string Saved() { return Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, "<none>"); }
};

}  // namespace

TEST_F(DatabaseServiceTest, FirstStartLoadsAnEmptyMapAndAnnouncesIt)
{
    LoadedProbe probe;
    EventDispatcher<OnDatabaseLoadedEvent>::Subscribe(&probe, &LoadedProbe::OnLoaded);
    DatabaseService& database = Start();
    EventDispatcher<OnDatabaseLoadedEvent>::Unsubscribe(&probe, &LoadedProbe::OnLoaded);
    EXPECT_TRUE(database.IsLoaded());
    EXPECT_FALSE(database.ContainsKey("USERS"));
    EXPECT_EQ(probe.heard, 1);
    EXPECT_TRUE(probe.value);
    EXPECT_EQ(Saved(), "<none>");
}

TEST_F(DatabaseServiceTest, ValuesReachTheDeviceOnlyWhenFlushedPausedOrQuit)
{
    DatabaseService& database = Start();
    EXPECT_TRUE(database.Set("SFXS_VOLUME", 0.5f, true, true, false));
    EXPECT_TRUE(database.Set("BGMS_VOLUME", 1.0f, true));
    EXPECT_EQ(Saved(), "<none>");
    engine().SendAppPaused(false);
    EXPECT_EQ(Saved(), "<none>");
    engine().SendAppPaused(true);
    EXPECT_EQ(Saved(), R"({"SFXS_VOLUME":0.5,"BGMS_VOLUME":1.0})");

    database.Set("USERS", std::string(R"([{"Id":1}])"), true, true, true);
    EXPECT_EQ(Saved(), R"({"SFXS_VOLUME":0.5,"BGMS_VOLUME":1.0,"USERS":"[{\"Id\":1}]"})");

    database.Set("SFXS_VOLUME", 0.25f, true);
    engine().SendAppQuit();
    DatabaseService& again = Relaunch();
    EXPECT_FLOAT_EQ(again.Get<float>("SFXS_VOLUME", 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(again.Get<float>("BGMS_VOLUME", 0.0f), 1.0f);
    EXPECT_EQ(again.Get<std::string>("USERS"), R"([{"Id":1}])");
    EXPECT_FLOAT_EQ(again.Get<float>("missing", 0.75f), 0.75f);
}

TEST_F(DatabaseServiceTest, OverwriteFalseLeavesEverythingAlone)
{
    DatabaseService& database = Start();
    database.Set("USERS", "first", true, true, true);
    std::string before = Saved();
    database.Set("other", "x", true);
    EXPECT_FALSE(database.Set("USERS", "second", true, false, true));
    EXPECT_EQ(database.Get<std::string>("USERS"), "first");
    EXPECT_EQ(Saved(), before);  // not flushed either
}

TEST_F(DatabaseServiceTest, TheUnsavedMapIsReadButNeverWritten)
{
    DatabaseService& database = Start();
    database.Set("session", "yes", false, true, true);
    database.Set("both", "saved", true);
    database.Set("both", "staged", false, true, true);
    EXPECT_TRUE(database.ContainsKey("session"));
    EXPECT_EQ(database.Get<std::string>("session"), "yes");
    EXPECT_EQ(database.Get<std::string>("both"), "saved");
    EXPECT_EQ(Saved(), R"({"both":"saved"})");
    DatabaseService& again = Relaunch();
    EXPECT_FALSE(again.ContainsKey("session"));
}

TEST_F(DatabaseServiceTest, UnknownMembersAndNumberKindsSurviveALoadAndAFlush)
{
    Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY,
                                     R"({"future":{"a":[1,2]},"whole":1,"real":1.5,"flag":true})");
    DatabaseService& database = Start();
    EXPECT_FLOAT_EQ(database.Get<float>("whole"), 1.0f);
    EXPECT_EQ(database.Get<int>("real"), 1);
    EXPECT_TRUE(database.Get<bool>("flag"));
    engine().SendAppQuit();
    EXPECT_EQ(Saved(), R"({"future":{"a":[1,2]},"whole":1,"real":1.5,"flag":true})");
}

TEST_F(DatabaseServiceTest, NullTextGivesAnEmptyMapAndBadTextIsKeptAside)
{
    struct Case {
        const char* saved;
        bool keptAside;
    };
    for (const Case& item : {Case{"null", false}, Case{"[1,2,3]", true}, Case{"{\"USERS\": \"[", true}, Case{"42", true}}) {
        SCOPED_TRACE(item.saved);
        Restart();
        log.Clear();
        Preferences::Default().DeleteKey(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY);
        Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, item.saved);
        DatabaseService& database = Start();
        EXPECT_TRUE(database.IsLoaded());
        EXPECT_FALSE(database.ContainsKey("USERS"));
        EXPECT_EQ(Preferences::Default().HasKey(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY), item.keptAside);
        if (item.keptAside) {
            EXPECT_EQ(Preferences::Default().GetString(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY), item.saved);
            EXPECT_EQ(log.Errors().size(), 1u);
        } else {
            EXPECT_TRUE(log.Errors().empty());
        }
    }
}

TEST_F(DatabaseServiceTest, ASecondDatabaseFailsAtRegistrationAndNeverWrites)
{
    DatabaseService& first = Start();
    first.Set("USERS", "kept", true);
    Platform::SceneObject* second = Load(kServices);
    EXPECT_TRUE(log.HasError("An instance of type Shared::Persistence::DatabaseService is already bound."));
    EXPECT_EQ(InstanceLocator::Get<DatabaseService>().Get(), &first);
    EXPECT_FALSE(second->GetComponent<DatabaseService>()->IsLoaded());

    engine().SendAppQuit();
    EXPECT_EQ(Saved(), R"({"USERS":"kept"})");
}

TEST_F(DatabaseServiceTest, DiskAccessByKind)
{
    DatabaseService& database = Start();
    database.SetToDisk<std::string>("text", "hello");
    database.SetToDisk<int>("number", 12);
    database.SetToDisk<float>("real", 0.5f);
    database.SetToDisk<bool>("ignored", true);
    EXPECT_EQ(database.GetFromDisk<std::string>("text"), "hello");
    EXPECT_EQ(database.GetFromDisk<int>("number"), 12);
    EXPECT_FLOAT_EQ(database.GetFromDisk<float>("real"), 0.5f);
    EXPECT_FALSE(Preferences::Default().HasKey("ignored"));
    EXPECT_EQ(database.GetFromDisk<int>("absent", 3), 3);
}
