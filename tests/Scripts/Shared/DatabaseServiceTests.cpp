// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Persistence/Preferences.h"
#include "Platform/Json/Json.h"
#include "Scripts/Shared/Events/EventDispatcher.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/Shared/Persistence/OnDatabaseLoadedEvent.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>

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

namespace {

// Makes the preferences fail one kind of operation, as SQLite reports it, while it lives.
class InjectedFailure {
public:
    // For Operation::Open, `key` tells the mode ("read-write" or "read-only"); empty fails every one.
    InjectedFailure(Preferences::Operation operation, int code, std::string key = "")
    {
        Preferences::SetFailureInjection([operation, code, key](Preferences::Operation made, const std::string& on) {
            return made == operation && (key.empty() || key == on) ? code : 0;
        });
    }
    ~InjectedFailure() { Preferences::SetFailureInjection(nullptr); }
    InjectedFailure(const InjectedFailure&) = delete;
    InjectedFailure& operator=(const InjectedFailure&) = delete;
};

constexpr const char* kSavedMap = R"({"USERS":"[{\"Id\":1,\"Name\":\"Ana\"}]","SFXS_VOLUME":0.5})";
constexpr int kBusy = 5;      // SQLITE_BUSY
constexpr int kIoError = 10;  // SQLITE_IOERR
constexpr int kFull = 13;     // SQLITE_FULL

}  // namespace

// A map that could not be read is never written over, whatever the failure;
// once it reads, it is all there and saving works again.
TEST_F(DatabaseServiceTest, AMapThatCouldNotBeReadIsNeverWrittenOver)
{
    struct Case {
        const char* name;
        int code;
        bool retriedByItself;  // a lock or a device error may pass: the service tries again each second
    };
    // A device error may reach SQLite as a damaged page: "corrupt" is tried a few times, then believed.
    for (const Case& item : {Case{"locked", kBusy, true}, Case{"I/O error", kIoError, true}, Case{"corrupt", 11, false},
                             Case{"corrupt for a moment", 11, true}}) {
        SCOPED_TRACE(item.name);
        Restart();
        Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, kSavedMap);
        log.Clear();
        LoadedProbe probe;
        EventDispatcher<OnDatabaseLoadedEvent>::Subscribe(&probe, &LoadedProbe::OnLoaded);
        {
            InjectedFailure failure(Preferences::Operation::Read, item.code);
            DatabaseService& database = Start();
            EXPECT_FALSE(database.IsLoaded());
            EXPECT_EQ(probe.heard, 1);
            EXPECT_FALSE(probe.value);
            EXPECT_FALSE(database.ContainsKey("USERS"));
            // Every write is refused, logged once; pausing and quitting write nothing.
            EXPECT_FALSE(database.Set("USERS", "[]", true, true, true));
            EXPECT_FALSE(database.Set("SFXS_VOLUME", 1.0f, true, true, true));
            EXPECT_TRUE(database.Set("session", 1, false));
            engine().SendAppPaused(true);
            Step(item.retriedByItself ? 90 : 240, 1.0 / 30);  // seconds of retries that still fail
            EXPECT_FALSE(database.IsLoaded());
            EXPECT_EQ(log.Errors().size(), 2u) << ::testing::PrintToString(log.Errors());  // the failed read and the refused write, each once
        }
        EXPECT_EQ(Saved(), kSavedMap);
        DatabaseService& database = *InstanceLocator::Get<DatabaseService>();
        Step(40, 1.0 / 30);
        EXPECT_EQ(database.IsLoaded(), item.retriedByItself);
        EXPECT_TRUE(database.RetryLoad());  // what "Try again" does
        EventDispatcher<OnDatabaseLoadedEvent>::Unsubscribe(&probe, &LoadedProbe::OnLoaded);
        EXPECT_TRUE(probe.value);
        EXPECT_EQ(database.Get<std::string>("USERS"), R"([{"Id":1,"Name":"Ana"}])");
        database.Set("BGMS_VOLUME", 0.25f, true, true, true);
        EXPECT_EQ(Saved(), R"({"USERS":"[{\"Id\":1,\"Name\":\"Ana\"}]","SFXS_VOLUME":0.5,"BGMS_VOLUME":0.25})");
        engine().SendAppQuit();
    }
}

// A full disk or a device error while saving breaks nothing: the value stays
// in memory, one notice goes out, and the next save that succeeds writes it.
TEST_F(DatabaseServiceTest, AFailedSaveKeepsEverythingForTheNextOne)
{
    for (int code : {kFull, kIoError, kBusy}) {
        SCOPED_TRACE(code);
        Restart();
        log.Clear();
        DatabaseService& database = Start();
        database.Set("USERS", "before", true, true, true);
        {
            InjectedFailure failure(Preferences::Operation::Write, code);
            EXPECT_TRUE(database.Set("USERS", "stars", true, true, true));
            EXPECT_TRUE(database.Set("USERS", "more stars", true, true, true));
            EXPECT_EQ(database.Get<std::string>("USERS"), "more stars");
            EXPECT_TRUE(database.TakeSaveFailureNotice());
            EXPECT_FALSE(database.TakeSaveFailureNotice());  // one notice for the run of failures
            EXPECT_EQ(log.Errors().size(), 1u);
            EXPECT_EQ(Saved(), R"({"USERS":"before"})");
        }
        engine().SendAppQuit();
        EXPECT_EQ(Saved(), R"({"USERS":"more stars"})");
        EXPECT_FALSE(database.TakeSaveFailureNotice());
    }
}

TEST_F(DatabaseServiceTest, AMapUnderTheWrongKindIsKeptAsItsText)
{
    Preferences::Default().SetInt(DatabaseService::DATABASE_PLAYER_PREFS_KEY, 42);
    DatabaseService& database = Start();
    EXPECT_TRUE(database.IsLoaded());
    EXPECT_EQ(Preferences::Default().GetString(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY), "42");
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Bytes that are not UTF-8 in one name no longer hide every reader: they are
// replaced, and the original text is kept aside.
TEST_F(DatabaseServiceTest, BytesThatAreNotUtf8AreReplacedAndTheOriginalKept)
{
    const std::string saved = "{\"USERS\":\"[{\\\"Name\\\":\\\"An\xE9\\\"},{\\\"Name\\\":\\\"Bo\\\"}]\"}";
    Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, saved);
    DatabaseService& database = Start();
    EXPECT_EQ(database.Get<std::string>("USERS"), "[{\"Name\":\"An\xEF\xBF\xBD\"},{\"Name\":\"Bo\"}]");
    EXPECT_EQ(Preferences::Default().GetString(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY), saved);
    EXPECT_TRUE(log.HasError("not UTF-8"));
}

// One member nested far too deep (or not JSON) beside the readers: the
// others are read and kept, the text is kept aside whole, and the next
// flush writes the members that read.
TEST_F(DatabaseServiceTest, AMemberThatCannotBeReadLeavesTheOthers)
{
    const std::string users = R"({"USERS":"[{\"Id\":1,\"Name\":\"Ana\"}]")";
    struct Case {
        const char* what;
        std::string saved;
    } cases[] = {
        {"nested 100,000 deep", users + ",\"DEEP\":" + std::string(100'000, '[') + std::string(100'000, ']') + ",\"SFXS_VOLUME\":0.5}"},
        {"a member that is not JSON", users + ",\"DEEP\":[1,2,,3],\"SFXS_VOLUME\":0.5}"},
        {"deep and unclosed", users + ",\"SFXS_VOLUME\":0.5,\"DEEP\":" + std::string(100'000, '{') + "}"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        Restart();
        log.Clear();
        Preferences::Default().DeleteKey(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY);
        Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, item.saved);
        DatabaseService& database = Start();
        const bool unclosed = std::string(item.what).find("unclosed") != std::string::npos;
        EXPECT_EQ(Preferences::Default().GetString(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY), item.saved);
        EXPECT_EQ(log.Errors().size(), 1u);
        if (unclosed) {
            // Not an object at all once its last member is cut: nothing can be told apart.
            EXPECT_FALSE(database.ContainsKey("USERS"));
            continue;
        }
        EXPECT_EQ(database.Get<std::string>("USERS"), R"([{"Id":1,"Name":"Ana"}])");
        EXPECT_FLOAT_EQ(database.Get<float>("SFXS_VOLUME", 1.0f), 0.5f);
        EXPECT_FALSE(database.ContainsKey("DEEP"));
        EXPECT_TRUE(log.HasError("DEEP"));
        database.Set<float>("BGMS_VOLUME", 0.25f, true, true, true);
        EXPECT_EQ(Saved(), R"({"USERS":"[{\"Id\":1,\"Name\":\"Ana\"}]","SFXS_VOLUME":0.5,"BGMS_VOLUME":0.25})");
    }
}

// "Start fresh": the unreadable file is moved aside whole, never deleted, and a new store starts.
TEST_F(DatabaseServiceTest, StartingFreshMovesTheBrokenFileAside)
{
    auto file = Preferences::Default().File();
    Preferences::SetDefault(nullptr);
    const std::string garbage(5000, 'x');
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << garbage;
    }
    ReopenPreferences();
    DatabaseService& database = Start();
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(database.LoadFailure(), Platform::PreferencesError::Reason::Corrupt);
    engine().SendAppQuit();
    EXPECT_TRUE(database.StartFresh());
    EXPECT_TRUE(database.IsLoaded());
    database.Set("USERS", "new", true, true, true);
    EXPECT_EQ(Saved(), R"({"USERS":"new"})");
    int moved = 0;
    for (auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("preferences.sqlite.unreadable-")) {
            ++moved;
            std::ifstream in(entry.path(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
        }
    }
    EXPECT_EQ(moved, 1);
}

// A store that may only be read (a read-only folder, or another game on the
// folder) is read and played; nothing is written, and the screen is told once.
TEST_F(DatabaseServiceTest, AReadOnlyStoreIsPlayedButNeverWritten)
{
    Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, kSavedMap);
    for (const char* why : {"read-only folder", "another game"}) {
        SCOPED_TRACE(why);
        running.reset();
        InstanceLocator::UnbindAll();
        std::unique_ptr<Preferences> otherGame;
        if (std::string(why) == "another game") {
            Preferences::SetDefault(nullptr);
            otherGame = std::make_unique<Preferences>(data->Path() / "preferences.sqlite");
            Preferences::SetDefault(std::make_unique<Preferences>(data->Path() / "preferences.sqlite"));
            EXPECT_EQ(Preferences::Default().GetAccess(), Preferences::Access::InUse);
        } else {
            Preferences::SetDefault(nullptr);
            InjectedFailure readOnly(Preferences::Operation::Open, 8, "read-write");  // SQLITE_READONLY
            Preferences::SetDefault(std::make_unique<Preferences>(data->Path() / "preferences.sqlite"));
            EXPECT_EQ(Preferences::Default().GetAccess(), Preferences::Access::ReadOnlyFolder);
        }
        running = std::make_unique<Platform::Engine>(&clock);
        DatabaseService& database = Start();
        EXPECT_TRUE(database.IsLoaded());
        EXPECT_FALSE(database.CanSave());
        EXPECT_EQ(database.Get<std::string>("USERS"), R"([{"Id":1,"Name":"Ana"}])");
        EXPECT_TRUE(database.Set("USERS", "changed", true, true, true));
        EXPECT_EQ(database.Get<std::string>("USERS"), "changed");
        EXPECT_TRUE(database.TakeReadOnlyNotice());
        EXPECT_FALSE(database.TakeReadOnlyNotice());
        engine().SendAppQuit();
        EXPECT_FALSE(database.TakeSaveFailureNotice());
        Preferences::SetDefault(nullptr);
        otherGame.reset();
        ReopenPreferences();
        EXPECT_EQ(Saved(), kSavedMap);
    }
}

// Another process holds the database locked while the game starts, longer
// than the busy timeout, and lets go before the game quits: nothing saved is
// lost, the game reads it once the lock has gone, and then it saves.
TEST_F(DatabaseServiceTest, ALockHeldByAnotherProcessAtStartLosesNothing)
{
    Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, kSavedMap);
    auto file = Preferences::Default().File();
    Preferences::SetDefault(nullptr);
    Testing::ChildProcess locker([&](const std::function<void()>& ready, const std::function<void()>& waitForRelease) {
        sqlite3* db = nullptr;
        sqlite3_open(file.string().c_str(), &db);
        // A WAL database lets readers past a writer; the exclusive locking mode shuts them out.
        if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error("no lock");
        }
        ready();
        waitForRelease();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    ReopenPreferences();
    DatabaseService& database = Start();  // waits out the busy timeout, then stays unloaded
    EXPECT_FALSE(database.IsLoaded());
    EXPECT_EQ(database.LoadFailure(), Platform::PreferencesError::Reason::Busy);
    EXPECT_FALSE(database.Set("USERS", "[]", true, true, true));
    ASSERT_TRUE(locker.Release());
    Step(40, 1.0 / 30);  // the retry a second later finds the lock gone
    EXPECT_TRUE(database.IsLoaded());
    EXPECT_EQ(database.Get<std::string>("USERS"), R"([{"Id":1,"Name":"Ana"}])");
    database.Set("BGMS_VOLUME", 0.25f, true);
    engine().SendAppQuit();
    EXPECT_EQ(Saved(), R"({"USERS":"[{\"Id\":1,\"Name\":\"Ana\"}]","SFXS_VOLUME":0.5,"BGMS_VOLUME":0.25})");
}

// A text set in pieces is saved as exactly the bytes the whole map's compact
// text would be, whichever pieces change between saves and whatever they hold.
TEST_F(DatabaseServiceTest, TextSetInPiecesIsSavedAsTheWholeMapsText)
{
    DatabaseService& database = Start();
    database.Set("first", 1.5f, true);
    struct Case {
        const char* what;
        std::vector<std::string_view> pieces;
    };
    const std::vector<Case> cases = {
        {"plain pieces", {"[", "{\"Id\":1}", ",", "{\"Id\":2}", "]"}},
        {"one piece changed", {"[", "{\"Id\":1}", ",", "{\"Id\":3,\"Name\":\"Zoë \\\\ \\\"x\\\"\"}", "]"}},
        {"control characters and tabs", {"a\tb\n", "\x01\x1f", "\x7f"}},
        {"a character split across two pieces", {"caf\xc3", "\xa9!"}},
        {"bytes that are not UTF-8 in a piece", {"ok", "bad \xff byte"}},
        {"no pieces", {}},
        {"one piece fewer", {"[", "{\"Id\":1}", "]"}},
    };
    Platform::Json expected = Platform::Json::object();
    expected["first"] = 1.5;
    for (const Case& item : cases) {
        std::string joined;
        for (std::string_view piece : item.pieces) {
            joined += piece;
        }
        ASSERT_TRUE(database.SetPieces("USERS", item.pieces, true)) << item.what;
        EXPECT_EQ(database.Get<std::string>("USERS"), joined) << item.what;
        expected["USERS"] = joined;
        EXPECT_EQ(Saved(), Platform::JsonCompactText(expected)) << item.what;

        // A plain set of another member afterwards keeps the pieces' text.
        database.Set("later", std::string(item.what), true, true, true);
        expected["later"] = item.what;
        EXPECT_EQ(Saved(), Platform::JsonCompactText(expected)) << item.what;
    }
    // A plain set of the same member replaces the pieces' text.
    database.Set("USERS", std::string("whole"), true, true, true);
    EXPECT_EQ(Saved(), R"({"first":1.5,"USERS":"whole","later":"one piece fewer"})");

    // Before the map is loaded nothing is taken.
    Restart();
    Preferences::SetFailureInjection([](Preferences::Operation, const std::string&) { return SQLITE_CORRUPT; });
    DatabaseService& unloaded = Start();
    Preferences::SetFailureInjection(nullptr);
    EXPECT_FALSE(unloaded.SetPieces("USERS", {"x"}, true));
    EXPECT_FALSE(unloaded.ContainsKey("USERS"));
}
