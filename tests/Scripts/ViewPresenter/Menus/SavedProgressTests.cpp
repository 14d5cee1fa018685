// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

using Platform::Preferences;
using Shared::Persistence::DatabaseService;

namespace {

constexpr const char* CARDS = "MainScene/Canvas/MenuPanel/Body/Users/Cards";
constexpr const char* PANEL = "MainScene/DialogCanvas/MessagePanel/Panel";
constexpr const char* SAVED_USERS = R"([{"Id":1,"Name":"Ana","ImagePath":"","AvatarIndex":0,"Progress":{"Bible":{"1":{"1":3}}}},)"
                                    R"({"Id":2,"Name":"Bo","ImagePath":"","AvatarIndex":3,"Progress":{}}])";
constexpr int kBusy = 5;       // SQLITE_BUSY
constexpr int kIoError = 10;   // SQLITE_IOERR
constexpr int kReadOnly = 8;   // SQLITE_READONLY

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A store holding two readers, Ana with 3 stars.
void SaveTwoReaders(const std::filesystem::path& file, const std::string& users = SAVED_USERS)
{
    Preferences store(file);
    Platform::Json map = Platform::Json::object();
    map["USERS"] = users;
    store.SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, Platform::JsonCompactText(map));
}

class SavedProgressTest : public Testing::MenusTest {
protected:
    std::filesystem::path File() { return data->Path() / "preferences.sqlite"; }
    std::string prepared;  // the file as the launch found it

    // A first launch on a new data folder that `prepare` fills.
    void LaunchOn(const std::function<void(const std::filesystem::path&)>& prepare)
    {
        driver.reset();
        screen.reset();
        running.reset();
        Shared::DependencyInjection::InstanceLocator::UnbindAll();
        Preferences::SetDefault(nullptr);
        data = std::make_unique<Testing::TemporaryFolder>();
        prepare(File());
        prepared = ReadBytes(File());
        ReopenPreferences();
        running = std::make_unique<Platform::Engine>(&clock);
        log.Clear();
        Launch();
    }
    std::vector<std::string> CardNames()
    {
        std::vector<std::string> names;
        for (auto* card : ShownChildren(CARDS)) {
            names.push_back(card->Find("Name")->GetComponent<Platform::TextLabel>()->Text());
        }
        return names;
    }
    std::string Message() { return Shown(PANEL) ? TextOf(std::string(PANEL) + "/Description") : "<no message>"; }
    static void Inject(Preferences::Operation operation, int code, const std::string& on = "")
    {
        Preferences::SetFailureInjection([=](Preferences::Operation made, const std::string& key) {
            return made == operation && (on.empty() || on == key) ? code : 0;
        });
    }
};

std::string Term(const char* key) { return Platform::Localization::Term(key); }

}  // namespace

// Each bad store at start-up: no crash, the parents are told what it means,
// and what was saved is still there, byte for byte, after a quit.
TEST_F(SavedProgressTest, ABadStoreAtStartUpIsToldAndNothingIsLost)
{
    std::unique_ptr<Preferences> otherGame;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* message;             // the term shown
        std::vector<std::string> cards;  // the readers shown
    };
    const Case cases[] = {
        {"locked past the busy timeout", [](auto& file) { SaveTwoReaders(file); Inject(Preferences::Operation::Read, kBusy); },
         "saved_progress_unreadable", {}},
        {"an I/O error on reading", [](auto& file) { SaveTwoReaders(file); Inject(Preferences::Operation::Read, kIoError); },
         "saved_progress_unreadable", {}},
        {"a garbage file", [](auto& file) { WriteBytes(file, std::string(3000, '\x7f')); }, "saved_progress_unreadable", {}},
        {"a truncated file",
         [](auto& file) {
             SaveTwoReaders(file);
             WriteBytes(file, ReadBytes(file).substr(0, 1500));
         },
         "saved_progress_unreadable", {}},
        {"a read-only folder",
         [](auto& file) {
             SaveTwoReaders(file);
             Inject(Preferences::Operation::Open, kReadOnly, "read-write");
         },
         "saved_progress_read_only", {"Ana", "Bo"}},
        {"a folder in the lock's place",
         [](auto& file) {
             SaveTwoReaders(file);
             std::filesystem::path lock = file;
             lock += ".lock";
             std::filesystem::remove(lock);  // the lock file the save left
             std::filesystem::create_directory(lock);
         },
         "saved_progress_read_only", {"Ana", "Bo"}},
        {"a second game on the folder",
         [&otherGame](auto& file) {
             SaveTwoReaders(file);
             otherGame = std::make_unique<Preferences>(file);
         },
         "saved_progress_in_use", {"Ana", "Bo"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        LaunchOn(item.prepare);
        Preferences::SetFailureInjection(nullptr);  // only start-up fails; what follows may read
        EXPECT_EQ(Message(), Term(item.message));
        EXPECT_EQ(CardNames(), item.cards);
        const bool locked = std::string(item.name).find("locked") != std::string::npos;
        if (item.cards.empty()) {
            EXPECT_FALSE(Shown("MainScene/Canvas/MenuPanel/Body/Users/AddUsersIndication"));
        }
        if (locked) {
            // A locked file is healthy: it is waited for, never offered to be set aside.
            EXPECT_TRUE(Shown(std::string(PANEL) + "/OkButton"));
            EXPECT_FALSE(Shown(std::string(PANEL) + "/CancelButton"));
        } else if (item.cards.empty()) {
            EXPECT_EQ(TextOf(std::string(PANEL) + "/AcceptButton/Label"), "Try again");
            EXPECT_EQ(TextOf(std::string(PANEL) + "/CancelButton/Label"), "Start fresh");
        } else {
            // Played, never saved: a reader added in memory does not reach the device.
            UserProfiles::Create();
        }
        engine().SendAppPaused(true);
        engine().SendAppQuit();
        const bool brokenFile = std::string(item.name).find("file") != std::string::npos;
        if (brokenFile) {
            EXPECT_EQ(ReadBytes(File()), prepared);
        }
        otherGame.reset();
        if (!brokenFile) {
            ReopenPreferences();
            Platform::Json users = SavedUsers();
            ASSERT_TRUE(users.is_array());
            EXPECT_EQ(Platform::JsonCompactText(users), SAVED_USERS);
        }
    }
}

// "Try again" reads the store once it can be read; nothing is made over it.
TEST_F(SavedProgressTest, TryAgainReadsTheStoreOnceItCanBeRead)
{
    LaunchOn([](auto& file) {
        SaveTwoReaders(file);
        Inject(Preferences::Operation::Read, 11);  // SQLITE_CORRUPT: waiting does not mend it
    });
    Tap(std::string(PANEL) + "/AcceptButton");
    EXPECT_EQ(Message(), Term("saved_progress_unreadable"));  // still unreadable: asked again
    Preferences::SetFailureInjection(nullptr);
    Tap(std::string(PANEL) + "/AcceptButton");
    EXPECT_EQ(Message(), "<no message>");
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Ana", "Bo"}));
}

// A lock that goes while the question is up: the store is read by itself and the question closes.
TEST_F(SavedProgressTest, ALockThatGoesIsReadWithoutATap)
{
    LaunchOn([](auto& file) {
        SaveTwoReaders(file);
        Inject(Preferences::Operation::Read, kBusy);
    });
    EXPECT_EQ(Message(), Term("saved_progress_unreadable"));
    Preferences::SetFailureInjection(nullptr);
    Wait(1.5);
    EXPECT_EQ(Message(), "<no message>");
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Ana", "Bo"}));
}

// "Start fresh" keeps the broken file beside the new store and makes the first reader.
TEST_F(SavedProgressTest, StartFreshKeepsTheBrokenFileAndMakesTheFirstReader)
{
    const std::string garbage(3000, '\x7f');
    LaunchOn([&](auto& file) { WriteBytes(file, garbage); });
    Tap(std::string(PANEL) + "/CancelButton");
    EXPECT_EQ(Message(), "<no message>");
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Reader"}));
    ASSERT_TRUE(SavedUsers().is_array());
    EXPECT_EQ(SavedUsers().size(), 1u);
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(data->Path())) {
        if (entry.path().filename().string().starts_with("preferences.sqlite.unreadable-")) {
            kept += ReadBytes(entry.path()) == garbage ? 1 : 0;
        }
    }
    EXPECT_EQ(kept, 1);
}

// The parents read the question in their language.
TEST_F(SavedProgressTest, TheQuestionIsInTheCurrentLanguage)
{
    Platform::Localization::SetCurrentLanguage("German");
    LaunchOn([](auto& file) { WriteBytes(file, "not a database at all, and long enough to be read as one"); });
    EXPECT_EQ(Message(), Platform::Localization::Term("saved_progress_unreadable"));
    EXPECT_THAT(Message(), ::testing::HasSubstr("nicht geöffnet"));
    EXPECT_EQ(TextOf(std::string(PANEL) + "/AcceptButton/Label"), "Noch einmal");
}

// One damaged name no longer hides the others; bad saved text is kept, never lost.
TEST_F(SavedProgressTest, DamagedSavedTextKeepsEveryReaderThatReads)
{
    LaunchOn([](auto& file) {
        Preferences store(file);
        store.SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY,
                        "{\"USERS\":\"[{\\\"Id\\\":1,\\\"Name\\\":\\\"An\xFF\xFE\\\"},{\\\"Id\\\":2,\\\"Name\\\":\\\"Bo\\\"}]\"}");
    });
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"An\xEF\xBF\xBD\xEF\xBF\xBD", "Bo"}));
    EXPECT_TRUE(log.HasError("not UTF-8"));
    EXPECT_TRUE(Preferences::Default().HasKey(DatabaseService::DATABASE_UNREADABLE_PREFS_KEY));
}

// "Add reader" past the limit says why nothing was added.
TEST_F(SavedProgressTest, AddingAReaderPastTheLimitSaysWhy)
{
    Platform::Json list = Platform::Json::array();
    for (std::size_t i = 0; i < UserProfiles::MAX_READERS; ++i) {
        list.push_back(Platform::Json{{"Id", i + 1}, {"Name", fmt::format("R{}", i)}});
    }
    LaunchOn([&](auto& file) { SaveTwoReaders(file, Platform::JsonCompactText(list)); });
    OpenOptions();
    Tap("MainScene/Canvas/OptionsPanel/Body/Readers/AddUserButton");
    EXPECT_EQ(Message(), Platform::Localization::Format("options_too_many_readers", std::to_string(UserProfiles::MAX_READERS)));
    EXPECT_EQ(UserProfiles::List()->size(), UserProfiles::MAX_READERS);
    EXPECT_EQ(SavedUsers().size(), UserProfiles::MAX_READERS);
}

// A browser that keeps no site data: the game plays on in memory and tells
// the parents, in their language, that the stars will not outlast the page.
TEST_F(SavedProgressTest, StorageKeptOnlyForThisRunIsTold)
{
    Platform::Localization::SetCurrentLanguage("Portuguese");
    Platform::Application::SetDataLasting(false);
    LaunchOn([](auto& file) { SaveTwoReaders(file); });
    EXPECT_EQ(Message(), Platform::Localization::Term("saved_progress_not_kept"));
    EXPECT_THAT(Message(), ::testing::HasSubstr("navegador"));
    EXPECT_EQ(CardNames(), (std::vector<std::string>{"Ana", "Bo"}));
    // Told once: a reader added in this run is kept (in memory) with no second message.
    Tap(std::string(PANEL) + "/OkButton");
    UserProfiles::Create();
    EXPECT_EQ(Message(), "<no message>");
    EXPECT_EQ(SavedUsers().size(), 3u);
}
