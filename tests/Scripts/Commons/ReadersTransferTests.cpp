// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Crc32.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Commons/ReadersTransfer.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <sstream>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Shared::Persistence::DatabaseService;

namespace {

// The identity of the test's reader of that number.
std::string Kid(std::int32_t number) { return ReadersTransfer::DerivedIdentity(0, number, ""); }

// The identity is derived from the number, so two calls with one id describe the same child to a
// merge, whatever the names and stars. A test that needs another child under the same number has
// to overwrite Identity. The avatar wraps at 16: id 100 gets 4.
std::shared_ptr<User> Reader(std::int32_t id, std::string name, UserProgress progress = {})
{
    auto user = std::make_shared<User>();
    user->Id = id;
    user->Name = std::move(name);
    user->AvatarIndex = id % 16;
    user->Progress = std::move(progress);
    user->Identity = Kid(id);  // one child per number
    return user;
}

// Each entry is mode, chapter, level and stars. The subscripts create the mode and the chapter on
// first use, and an entry repeated for one level replaces the earlier one. A zero is stored like
// any other result.
UserProgress Stars(std::initializer_list<std::tuple<GameMode, int, int, int>> entries)
{
    UserProgress progress;
    for (auto& [mode, chapter, level, stars] : entries) {
        progress[mode][chapter][level] = stars;
    }
    return progress;
}

// For readers made by Reader: the number goes through Kid, so the row carries the same identity as
// the profile.
PlayRecord Played(std::int32_t reader, int level, int stars, std::int64_t time)
{
    return {Kid(reader), GameMode::Bible, 1, level, stars, time, LevelType::Questions};
}

// For readers whose identity came from NewIdentity, which cannot be worked out from their number.
PlayRecord Played(const std::string& reader, int level, int stars, std::int64_t time)
{
    return {reader, GameMode::Bible, 1, level, stars, time, LevelType::Questions};
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// text, so a journal that does not exist can be asked for as well.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed when the
// statement ends and the next command sees the whole text.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Two devices, each a data folder of its own; the command line runs on the one in use.
class ReadersTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameStartup::Reset();
        UseDevice(deviceA);
        Platform::Localization::SetCurrentLanguage("English");
        Platform::WallClock::SetCurrent(clock);
    }
    void TearDown() override
    {
        // The clock is set through a static call and would otherwise stay fixed for tests that run
        // later in the same process.
        Platform::WallClock::SetCurrent(nullptr);
        GameStartup::Reset();
    }
    void UseDevice(Testing::TemporaryFolder& device)
    {
        // The old store has to go first. The argument of the next call is built before SetDefault
        // runs, so without this line two stores would be open at once, and on the same folder the
        // new one would find the lock taken and could only read.
        Platform::Preferences::SetDefault(nullptr);
        Platform::Preferences::SetDefault(std::make_unique<Platform::Preferences>(device.Path() / "preferences.sqlite"));
    }
    // The saved profiles as the game keeps them: "USERS" inside the saved map.
    void SaveUsers(const Users& users)
    {
        Platform::Json map = Platform::Json::object();
        // The profiles go into the map as a text and not as nested JSON, which is why SavedUsers
        // parses twice.
        map[Constants::DATABASE_USERS_KEY] = UserProfiles::ToText(users);
        // The whole map is replaced, so a test that saves users again drops whatever else the map
        // held.
        Platform::Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, Platform::JsonCompactText(map));
    }
    // A store without a saved map, or whose map has no users, gives an empty list. A fault found
    // while parsing the profiles fails the calling test, so a profile that had to be mended cannot
    // pass as saved correctly.
    Users SavedUsers()
    {
        auto map = Platform::JsonParse(Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, "{}"));
        if (!map || !map->contains(Constants::DATABASE_USERS_KEY)) {
            return {};
        }
        std::vector<std::string> faults;
        bool isList = false;
        Users users = UserProfiles::FromText((*map)[Constants::DATABASE_USERS_KEY].get<std::string>(), faults, isList);
        EXPECT_TRUE(faults.empty());
        return users;
    }
    // The fallback is no JSON at all, so a test can tell a device that never saved a map from one
    // that saved an empty map.
    std::string SavedMap() { return Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, "<none>"); }
    // Both streams are emptied first, so out and err hold the text of the latest command only and
    // must be checked before the next Run. The result is the command's exit status: the tests
    // expect 0 when it succeeds and 1 when it is refused.
    int Run(bool import, const std::filesystem::path& file)
    {
        out.str("");
        err.str("");
        return ReadersTransfer::RunCommand(import, file, out, err);
    }

    Testing::TemporaryFolder deviceA;
    Testing::TemporaryFolder deviceB;
    Testing::TemporaryFolder files;
    // Fixed so that what counts as dated in the future does not depend on the day the tests run.
    // The rows dated 1'797'000'000 lie about eleven and a half days before it.
    std::shared_ptr<Platform::FixedWallClock> clock = std::make_shared<Platform::FixedWallClock>(1'798'000'000);
    std::ostringstream out;
    std::ostringstream err;
};

// Users holds shared pointers, so comparing two lists directly would compare addresses; this
// compares the profiles behind them, in order. Passing both ends makes lists of different lengths
// unequal.
bool SameReaders(const Users& a, const Users& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](auto& x, auto& y) { return *x == *y; });
}

}  // namespace

TEST_F(ReadersTransferTest, ExportThenImportOnAFreshDeviceGivesEqualReadersAndHistory)
{
    // The three cover what a round trip could lose: a level finished with 0 stars, a name outside
    // ASCII, and an empty name, which the summary shows as a pair of quotes.
    Users readers{Reader(1, "Ana", Stars({{GameMode::Bible, 1, 2, 3}, {GameMode::Bible, 2, 1, 0}, {GameMode::Animals, 1, 1, 2}})),
                  Reader(2, "Bruno Ñandú", Stars({{GameMode::Bible, 1, 1, 1}})), Reader(3, "")};
    // The third reader has a picture in place of an avatar number, so the comparison on the other
    // device covers ImagePath and the index -1 too.
    readers[2]->AvatarIndex = -1;
    readers[2]->ImagePath = "photos/c.png";
    SaveUsers(readers);
    {
        // The block ends this history's life before UseDevice replaces the default store.
        PlayHistory history = PlayHistory::Open();
        ASSERT_TRUE(history.Append(Played(1, 2, 1, 1'797'000'000)));
        ASSERT_TRUE(history.Append(Played(1, 2, 3, 1'797'000'100)));
        ASSERT_TRUE(history.Append(Played(2, 1, 1, 1'797'000'050)));
    }
    std::filesystem::path file = files.Path() / "readers.json";
    ASSERT_EQ(Run(false, file), 0) << err.str();
    EXPECT_EQ(out.str(), "Readers saved: 3\nFile: " + file.string() + "\n");

    UseDevice(deviceB);
    ASSERT_EQ(Run(true, file), 0) << err.str();
    EXPECT_EQ(out.str(), "New readers: Ana, Bruno Ñandú, \"\"\n");
    EXPECT_TRUE(SameReaders(SavedUsers(), readers));
    PlayHistory history = PlayHistory::Open();
    // Rows come newest first, so the play appended second is expected at the front.
    EXPECT_THAT(history.Rows(Kid(1)), ElementsAre(Played(1, 2, 3, 1'797'000'100), Played(1, 2, 1, 1'797'000'000)));
    EXPECT_THAT(history.Rows(Kid(2)), ElementsAre(Played(2, 1, 1, 1'797'000'050)));

    // The same file again adds nothing: the readers are merged, no row is doubled.
    ASSERT_EQ(Run(true, file), 0) << err.str();
    // On the second import each identity is already on the device, so the same three names move
    // from the list of new readers to the list of merged ones.
    EXPECT_EQ(out.str(), "Readers given their best stars from the file: Ana, Bruno Ñandú, \"\"\n");
    EXPECT_TRUE(SameReaders(SavedUsers(), readers));
    EXPECT_EQ(history.Rows(Kid(1)).size(), 2u);
}

TEST_F(ReadersTransferTest, MergeNeverLowersAStarAndAddsTheOthersUnderFreeNumbers)
{
    Users users{Reader(1, "Ana", Stars({{GameMode::Bible, 1, 1, 3}, {GameMode::Bible, 1, 2, 1}})), Reader(4, "Dora")};
    User bo = *Reader(1, "Bo");
    // With the derived identity Bo would be taken for Ana, since both have number 1; a new
    // identity makes Bo another child.
    bo.Identity = UserProfiles::NewIdentity();
    std::vector<ExportedReader> imported{
        {*Reader(1, "Ana", Stars({{GameMode::Bible, 1, 1, 2}, {GameMode::Bible, 1, 2, 3}, {GameMode::Bible, 1, 3, 0},
                                  {GameMode::Animals, 2, 1, 1}})),
         {Played(1, 1, 2, 10)}},
        {bo, {Played(bo.Identity, 5, 1, 20)}},       // the same number, another child
        {*Reader(7, "Cy"), {}},                      // a free number stays
        {*Reader(4, "Dora", Stars({{GameMode::Bible, 3, 3, 0}})), {}},
        {*Reader(2, std::string(30, 'x')), {}},      // cut to 24 characters
    };
    // Merge changes the list it is given: known readers are updated in place and new ones are
    // appended in the file's order. The history rows come back in the outcome.
    auto outcome = ReadersTransfer::Merge(users, imported);
    EXPECT_THAT(outcome.Merged, ElementsAre("Ana", "Dora"));
    EXPECT_THAT(outcome.Added, ElementsAre("Bo", "Cy", std::string(24, 'x')));
    EXPECT_TRUE(outcome.LeftOut.empty());
    // The higher star wins level by level: level 1 keeps 3 against 2, level 2 rises from 1 to 3.
    // Level 3 and the Animals entry were not here and are taken over, the 0 included.
    EXPECT_EQ(users[0]->Progress, Stars({{GameMode::Bible, 1, 1, 3}, {GameMode::Bible, 1, 2, 3}, {GameMode::Bible, 1, 3, 0},
                                         {GameMode::Animals, 2, 1, 1}}));
    EXPECT_EQ(users[1]->Progress, Stars({{GameMode::Bible, 3, 3, 0}}));
    ASSERT_EQ(users.size(), 5u);
    // Bo's number 1 is Ana's already, so he gets 4 + 1 = 5. The 7 and the 2 are free when their
    // readers come and stay as they are.
    EXPECT_EQ(users[2]->Id, 5);  // above the highest, 4
    EXPECT_EQ(users[3]->Id, 7);
    EXPECT_EQ(users[4]->Id, 2);
    // Rows are filed by identity, so Bo's row needs no change although his number became 5.
    EXPECT_THAT(outcome.History, ElementsAre(Played(1, 1, 2, 10), Played(bo.Identity, 5, 1, 20)));
}

TEST_F(ReadersTransferTest, ReadersBeyondTheCapAreLeftOutAndNamed)
{
    Users users;
    // Stops one short of the cap, so exactly one place is free. R1 is matched and needs none, New1
    // takes it, and New2 and New3 find the list full.
    for (std::int32_t id = 1; id < static_cast<std::int32_t>(UserProfiles::MAX_READERS); ++id) {
        users.push_back(Reader(id, std::string("R").append(std::to_string(id))));
    }
    std::vector<ExportedReader> imported{{*Reader(1, "R1", Stars({{GameMode::Bible, 1, 1, 2}})), {}},
                                         {*Reader(100, "New1"), {}}, {*Reader(101, "New2"), {}}, {*Reader(102, "New3"), {}}};
    auto outcome = ReadersTransfer::Merge(users, imported);
    EXPECT_EQ(users.size(), UserProfiles::MAX_READERS);
    EXPECT_THAT(outcome.Merged, ElementsAre("R1"));
    EXPECT_THAT(outcome.Added, ElementsAre("New1"));
    EXPECT_THAT(outcome.LeftOut, ElementsAre("New2", "New3"));
}

// Each bad text is made from one good file by a single change, so that the message can be tied to
// that change. After each refusal the output, the saved map, the history and the store's bytes are
// compared with their state before.
TEST_F(ReadersTransferTest, RefusedFilesSayWhyAndChangeNothing)
{
    Users readers{Reader(1, "Ana", Stars({{GameMode::Bible, 1, 1, 1}}))};
    SaveUsers(readers);
    ASSERT_TRUE(PlayHistory::Open().Append(Played(1, 1, 1, 5)));
    ReadersFile::Contents contents;
    contents.Readers.push_back({*Reader(1, "Ana", Stars({{GameMode::Bible, 1, 1, 3}})), {Played(1, 1, 3, 6)}});
    const std::string good = ReadersFile::Write(contents);
    // The searched text must occur in the good file: when find fails, replace throws out_of_range.
    // Only the first occurrence is changed.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A file of another version, whose checksum is right for what it holds.
    auto withVersion = [&](int version) {
        // The version lies outside the payload, and the checksum covers the payload alone, so it
        // stays right when the version changes.
        auto json = *Platform::JsonParse(good);
        json["version"] = version;
        return Platform::JsonCompactText(json);
    };
    // Damages the payload and then signs it anew. Without the new checksum each of these cases
    // would end as a damaged file and never reach the check of its shape.
    auto withPayload = [&](const std::function<void(Platform::Json&)>& change) {
        auto json = *Platform::JsonParse(good);
        change(json["payload"]);
        // The checksum a writer would give, so that only the shape is wrong.
        json["checksum"] = fmt::format("crc32:{:08x}", Platform::Crc32(Platform::JsonCompactText(json["payload"])));
        return Platform::JsonCompactText(json);
    };
    // The expected messages separate three stages: text that does not parse or does not match its
    // checksum is damaged, a sound text of the wrong shape is not a readers file, and the last
    // case is refused for its size alone, since trailing spaces leave the JSON valid.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"format\":", "is damaged"},
        {"cut short", good.substr(0, good.size() / 2), "is damaged"},
        {"a star changed", replaced("\"1\":3", "\"1\":2"), "is damaged"},
        {"a newer version", withVersion(ReadersFile::VERSION + 1), "a version of the game that this one does not know"},
        {"a list", "[1,2,3]", "is not a readers file"},
        {"another program's JSON", R"({"format":"something else","version":1})", "is not a readers file"},
        {"no payload", R"({"format":"story-stars-readers","version":1,"checksum":"crc32:00000000"})", "is not a readers file"},
        {"a reader without history", withPayload([](Platform::Json& p) { p["readers"][0].erase("history"); }), "is not a readers file"},
        {"a short history row", withPayload([](Platform::Json& p) { p["readers"][0]["history"][0].erase(5); }), "is not a readers file"},
        {"an unknown kind", withPayload([](Platform::Json& p) { p["readers"][0]["history"][0][5] = 99; }), "is not a readers file"},
        {"negative stars", withPayload([](Platform::Json& p) { p["readers"][0]["profile"]["Progress"]["Bible"]["1"]["1"] = -1; }),
         "is not a readers file"},
        {"a name that is a number", withPayload([](Platform::Json& p) { p["readers"][0]["profile"]["Name"] = 5; }), "is not a readers file"},
        {"an unknown collection", withPayload([](Platform::Json& p) { p["readers"][0]["profile"]["Progress"]["Moon"] = Platform::Json::object(); }),
         "is not a readers file"},
        {"too large", good + std::string(ReadersFile::MAX_BYTES, ' '), "is larger than 10 MB"},
    };
    const std::string savedBefore = SavedMap();
    // The store's own bytes, its journal's too: a refused file writes nothing at all.
    auto storeBytes = [&] {
        const std::filesystem::path store = deviceA.Path() / "preferences.sqlite";
        return ReadText(store) + "|" + ReadText(store.string() + "-wal");
    };
    const std::string bytesBefore = storeBytes();
    std::filesystem::path file = files.Path() / "bad.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(file, c.text);
        EXPECT_EQ(Run(true, file), 1);
        // The message gives the file's name without its folder.
        EXPECT_THAT(err.str(), HasSubstr("The file bad.json "));
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        EXPECT_THAT(err.str(), HasSubstr("Nothing was changed."));
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(SavedMap(), savedBefore);
        EXPECT_THAT(PlayHistory::Open().Rows(Kid(1)), ElementsAre(Played(1, 1, 1, 5)));
        // Stricter than the two checks above it: a write that put back equal values would pass
        // those but could still alter the database or its journal.
        EXPECT_EQ(storeBytes(), bytesBefore);
    }
    EXPECT_EQ(Run(true, files.Path() / "missing.json"), 1);
    EXPECT_EQ(err.str(), "The file missing.json could not be read. Nothing was changed.\n");
    // A file without readers is no fault, and leaves a fresh device without saved readers (the game makes its first one).
    UseDevice(deviceB);
    WriteText(file, ReadersFile::Write({}));
    EXPECT_EQ(Run(true, file), 0);
    EXPECT_EQ(out.str(), "The file holds no readers. Nothing was changed.\n");
    EXPECT_EQ(SavedMap(), "<none>");
    UseDevice(deviceA);
    // The good file is taken.
    WriteText(file, good);
    // Shows that the cases above were refused for the change made to them and not for something in
    // the file they share. The saved star rises from 1 to 3.
    EXPECT_EQ(Run(true, file), 0) << err.str();
    EXPECT_EQ(SavedUsers()[0]->Progress, Stars({{GameMode::Bible, 1, 1, 3}}));
}

TEST_F(ReadersTransferTest, ExportsGoToADatedFileInTheDocumentsFolderAndImportListsThem)
{
    Testing::TemporaryFolder home;
    const char* previousHome = std::getenv("HOME");
    // A copy, because changing HOME below can invalidate the pointer getenv returned.
    std::string keptHome = previousHome ? previousHome : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    clock->Set(1'798'027'200);  // 2026-12-23 at noon UTC: the same day in every time zone within 11 hours

    const std::filesystem::path folder = home.Path() / "Documents" / "Story Stars";
    EXPECT_EQ(ReadersTransfer::Folder(), folder);
    // Asking for the folder does not create it, and listing a folder that is not there gives an
    // empty list.
    EXPECT_TRUE(ReadersTransfer::FilesToImport().empty()) << "no folder yet";
    SaveUsers({Reader(1, "Ana")});
    std::filesystem::path first = ReadersTransfer::NewExportFile();
    EXPECT_EQ(first, folder / "Story Stars readers 2026-12-23.json");
    ASSERT_EQ(Run(false, first), 0) << err.str();
    // The name is chosen by looking at the files present, so the first export must have been
    // written before this call; otherwise both would get the same name.
    std::filesystem::path second = ReadersTransfer::NewExportFile();
    EXPECT_EQ(second, folder / "Story Stars readers 2026-12-23 (2).json");
    ASSERT_EQ(Run(false, second), 0) << err.str();
    // The two files were written moments apart. Dating the first an hour back makes it certain
    // which is newer, and the list below is expected newest first.
    std::filesystem::last_write_time(first, std::filesystem::last_write_time(second) - std::chrono::hours(1));
    WriteText(folder / "notes.txt", "not listed");
    std::filesystem::create_directories(folder / "folder.json");
    // The text file is passed over for its extension, and the directory although its name ends
    // like a readers file.
    EXPECT_THAT(ReadersTransfer::FilesToImport(), ElementsAre(second, first));

    // A HOME that was not set is removed again instead of being left empty, so later tests see the
    // environment as it was.
    if (previousHome) {
        ::setenv("HOME", keptHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

TEST_F(ReadersTransferTest, WhileTheGameHoldsTheDataFolderAnImportChangesNothingAndAnExportStillReads)
{
    SaveUsers({Reader(1, "Ana")});
    ReadersFile::Contents contents;
    contents.Readers.push_back({*Reader(2, "Bo"), {}});
    std::filesystem::path file = files.Path() / "bo.json";
    WriteText(file, ReadersFile::Write(contents));
    const std::string before = SavedMap();

    // This process has to let go of device A before the child starts, or the child could not take
    // the lock on its store.
    UseDevice(deviceB);
    const auto store = deviceA.Path() / "preferences.sqlite";
    // The child opens the store, reports that it is ready and keeps it open until Release, playing
    // the part of a running game in another process.
    Testing::ChildProcess game([&](const std::function<void()>& ready, const std::function<void()>& waitForRelease) {
        Platform::Preferences running(store);
        ready();
        waitForRelease();
    });
    // Opened while the child holds the lock, so this store can be read but not written. The
    // assertion after it makes sure that the two commands really meet that state.
    UseDevice(deviceA);
    ASSERT_EQ(Platform::Preferences::Default().GetAccess(), Platform::Preferences::Access::InUse);
    EXPECT_EQ(Run(true, file), 1);
    EXPECT_THAT(err.str(), HasSubstr("Nothing was changed."));
    EXPECT_EQ(Run(false, files.Path() / "out.json"), 0) << err.str();
    EXPECT_THAT(out.str(), HasSubstr("Readers saved: 1"));
    game.Release();
    // Opened again after the child has let go, so the map is read through a store of this process
    // that does not share the folder.
    UseDevice(deviceA);
    EXPECT_EQ(SavedMap(), before);
}

TEST_F(ReadersTransferTest, AnExportTooLargeToImportKeepsTheNewestRowsOfEachReader)
{
    Users readers{Reader(1, "Ana"), Reader(2, "Bo")};
    // The readers are bound here and never saved to the store; Export is called directly below
    // instead of through the command line.
    Shared::DependencyInjection::InstanceLocator::Bind<Users>(std::make_shared<Users>(readers), true);
    PlayHistory history = PlayHistory::Open();
    ReadersFile::Contents newestFour;
    // The test compares whole files, so the expected one must carry the same export time as the
    // one written by Export.
    newestFour.Exported = clock->Now();
    for (auto& reader : readers) {
        for (int level = 1; level <= 10; ++level) {
            ASSERT_TRUE(history.Append(Played(reader->Id, level, 1, 1000 + level)));
        }
        // Asks for the newest four of ten rows, which are levels 10 down to 7.
        auto rows = history.Rows(reader->Identity, 4);
        newestFour.Readers.push_back({*reader, rows});
    }
    // Ten rows do not fit, nor nine; four do.
    const std::string expected = ReadersFile::Write(newestFour);
    std::filesystem::path file = files.Path() / "cut.json";
    // The limit is the exact size of the expected file, so a file that just reaches it must be
    // accepted, while a fifth row for each reader would pass it.
    EXPECT_TRUE(ReadersTransfer::Export(file, expected.size()).Done);
    EXPECT_EQ(ReadText(file), expected);
    // The binding would outlive this test and hand its readers to a later one.
    Shared::DependencyInjection::InstanceLocator::UnbindAll();
}

namespace {
// Runs SQL on a store's file as another program (or a damaged disk) could.
void Damage(const std::filesystem::path& store, const std::string& sql)
{
    sqlite3* db = nullptr;
    // A failed assertion leaves only this helper; the test that called it goes on.
    ASSERT_EQ(sqlite3_open(store.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_exec allocates the message and leaves it to the caller to free. sqlite3_free accepts
    // null, so the call is right after a success as well.
    sqlite3_free(error);
    sqlite3_close(db);
}
}  // namespace

// A backup must always be restorable: whatever damage the store holds, the
// file an export writes imports again on a fresh device, and the summary
// says how much was left out or mended.
TEST_F(ReadersTransferTest, EveryFileAnExportWritesImportsAgain)
{
    const std::string insert = "INSERT INTO reader_history (reader, mode, chapter, level, stars, time, kind) VALUES ";
    // The mended number counts entries, not values: a row with three text values is one. In the
    // last case three bad rows and the star of -3 make 4. A play dated past tomorrow adds nothing,
    // as the export never gets to read it.
    struct Case {
        const char* what;
        std::string sql;  // run on the store after one good row
        std::size_t mended;
        UserProgress stars;  // saved for reader 1 before the export
    } cases[] = {
        {"nothing damaged", "", 0, Stars({{GameMode::Bible, 1, 1, 3}})},
        {"an unknown kind", insert + "('" + Kid(1) + "', 3, 1, 2, 1, 1797000001, 77)", 1, {}},
        {"an unknown collection", insert + "('" + Kid(1) + "', 99, 1, 2, 1, 1797000001, 0)", 1, {}},
        {"text values", insert + "('" + Kid(1) + "', 3, 'one', 'two', 'x', 1797000001, 0)", 1, {}},
        {"too many stars", insert + "('" + Kid(1) + "', 3, 1, 2, 1000, 1797000001, 0)", 1, {}},
        // Plays dated past tomorrow are left out by the history's reads already.
        {"a play in the year 3000", insert + "('" + Kid(1) + "', 3, 1, 2, 1, 32503680000, 0)", 0, {}},
        {"the largest time", insert + "('" + Kid(1) + "', 3, 1, 2, 1, 9223372036854775807, 0)", 0, {}},
        {"stars out of range in the profile", "", 2, Stars({{GameMode::Bible, 1, 1, 500}, {GameMode::Bible, 0, 2, 1}, {GameMode::Bible, 1, 3, 2}})},
        {"all at once", insert + "('" + Kid(1) + "', 3, 1, 2, 1, 1797000001, 77), ('" + Kid(1) + "', 99, 1, 2, 1, 1797000001, 0), ('" + Kid(1) + "', 3, -5, 2, 1, 1797000001, 0)", 4,
         Stars({{GameMode::Bible, 1, 1, -3}})},
    };
    std::filesystem::path file = files.Path() / "backup.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has two folders of its own, so the damage done in one cannot reach the next.
        Testing::TemporaryFolder a;
        Testing::TemporaryFolder b;
        UseDevice(a);
        SaveUsers({Reader(1, "Ana", c.stars), Reader(2, "Bo")});
        // Besides giving the good row that must survive, this makes the table that the damaging
        // INSERT writes into.
        ASSERT_TRUE(PlayHistory::Open().Append(Played(1, 1, 2, 1'797'000'000)));
        if (!c.sql.empty()) {
            Damage(a.Path() / "preferences.sqlite", c.sql);
        }
        ASSERT_EQ(Run(false, file), 0) << err.str();
        if (c.mended > 0) {
            EXPECT_THAT(out.str(), HasSubstr(fmt::format("Damaged entries left out or mended: {0}\n", c.mended)));
        } else {
            EXPECT_THAT(out.str(), Not(HasSubstr("Damaged")));
        }
        UseDevice(b);
        ASSERT_EQ(Run(true, file), 0) << err.str();
        // The whole summary is compared: a row or star the import had to leave out would add a
        // line, so this shows that the export had already removed everything the import would not
        // take.
        EXPECT_EQ(out.str(), "New readers: Ana, Bo\n");
        // The good row survives and no damaged one comes along, not even with its values mended.
        EXPECT_THAT(PlayHistory::Open().Rows(Kid(1)), ElementsAre(Played(1, 1, 2, 1'797'000'000)));
    }
}

// A file dated in the future, of far too many readers, of names that would
// steer a terminal: each imports what it can, says what it left out (how
// many, naming the first few) and prints nothing raw.
TEST_F(ReadersTransferTest, ImportsLeaveOutWhatCannotBeKeptAndSaySo)
{
    SaveUsers({Reader(1, "Ana")});
    ReadersFile::Contents contents;
    // The name mixes control characters with printable ones. Of the four rows, the one a minute
    // old and the one an hour ahead are near enough to the fixed clock to be kept; the other two
    // are counted as left out.
    contents.Readers.push_back({*Reader(2, "\x1B]2;owned\x07Leo\xE2\x80\xAE"),
                                {Played(2, 1, 1, clock->Now() - 60), Played(2, 1, 2, clock->Now() + 3600),
                                 Played(2, 1, 3, 32'503'680'000), Played(2, 1, 4, INT64_MAX)}});
    std::filesystem::path file = files.Path() / "odd\x1B[2J.json";
    WriteText(file, ReadersFile::Write(contents));
    ASSERT_EQ(Run(true, file), 0) << err.str();
    EXPECT_EQ(out.str(), "New readers: ]2;ownedLeo\nPlays dated in the future, not added: 2\n");
    // The name is cleaned before it is saved, not just when it is printed. Only the characters
    // that do not print are dropped; the printable rest stays.
    EXPECT_EQ(SavedUsers()[1]->Name, "]2;ownedLeo");
    EXPECT_THAT(PlayHistory::Open().Rows(Kid(2)), ElementsAre(Played(2, 1, 2, clock->Now() + 3600), Played(2, 1, 1, clock->Now() - 60)));
    // A file name with an escape in it is printed with the escape made harmless.
    WriteText(file, "not a readers file");
    EXPECT_EQ(Run(true, file), 1);
    // Here the escape is replaced by a question mark, whereas in a reader's name it is dropped.
    EXPECT_EQ(err.str(), "The file odd?[2J.json is damaged. Nothing was changed.\n");

    ReadersFile::Contents many;
    // The numbers start at 100, clear of the two readers already saved, so each of these is a new
    // child.
    for (int i = 0; i < 2000; ++i) {
        many.Readers.push_back({*Reader(100 + i, fmt::format("Kid{0}", i)), {}});
    }
    WriteText(file, ReadersFile::Write(many));
    ASSERT_EQ(Run(true, file), 0) << err.str();
    // Two were here: 48 are added, 1,952 left out.
    EXPECT_EQ(out.str(), "New readers: Kid0, Kid1, Kid2, Kid3, Kid4 and 43 more\n"
                         "Not added, the game keeps at most 50 readers: Kid48, Kid49, Kid50, Kid51, Kid52 and 1947 more\n");
    // Both lists in the summary name five readers and count the rest: 5 + 43 = 48 added, and 5 +
    // 1947 = 1952 left out. With the two already here the device reaches its cap of 50.
    EXPECT_EQ(SavedUsers().size(), UserProfiles::MAX_READERS);
}

// A killed export leaves its partial file; the next export in the folder takes it away.
TEST_F(ReadersTransferTest, TheNextExportRemovesPartialFilesOfKilledOnes)
{
    SaveUsers({Reader(1, "Ana")});
    const std::filesystem::path stale = files.Path() / "Story Stars readers 2026-12-01.json.part";
    const std::filesystem::path fresh = files.Path() / "another export now.json.part";
    const std::filesystem::path other = files.Path() / "notes.part";
    for (const auto& file : {stale, fresh, other}) {
        WriteText(file, "{\"format\":");
    }
    // Three hours old, so no running export can be taken for its owner. The fresh file keeps the
    // time it was just written and must stay.
    std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(3));
    // Made as old as the stale file, so that its name is the only reason for it to stay.
    std::filesystem::last_write_time(other, std::filesystem::file_time_type::clock::now() - std::chrono::hours(3));
    ASSERT_EQ(Run(false, files.Path() / "readers.json"), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(fresh)) << "an export that may still be running keeps its file";
    EXPECT_TRUE(std::filesystem::exists(other)) << "not a readers file's part";
    EXPECT_TRUE(std::filesystem::exists(files.Path() / "readers.json"));
}

namespace {
// Two tablets of one family. A: Reader 1 and Leo 2; B: Reader 1 and Mia 2.
// The two "Reader" profiles are different children.
class TwoTabletsTest : public ReadersTransferTest {
protected:
    // Replaces the empty device of the base fixture by two filled ones and ends on device A. The
    // base part has to run first, as it fixes the clock and the language.
    void SetUp() override
    {
        ReadersTransferTest::SetUp();
        Prepare(deviceA, {Child(1, "Reader", 1), Child(2, "Leo", 3)});
        Prepare(deviceB, {Child(1, "Reader", 2), Child(2, "Mia", 1)});
        UseDevice(deviceA);
    }
    // Both tablets as they were before any file went between them.
    void FreshTablets()
    {
        // The test framework has already run SetUp before the first case, so the fixture is taken
        // down before it is built again.
        TearDown();
        for (Testing::TemporaryFolder* device : {&deviceA, &deviceB}) {
            // The folders are members of the base fixture, so each is destroyed and built again in
            // its own storage, which gives it an empty directory while references to it stay
            // valid. The folder for exported files is kept, and later cases write over the files
            // in it.
            device->~TemporaryFolder();
            new (device) Testing::TemporaryFolder();
        }
        SetUp();
    }
    static std::shared_ptr<User> Child(std::int32_t number, const std::string& name, int stars)
    {
        auto user = Reader(number, name, Stars({{GameMode::Bible, 1, 1, stars}}));
        // Replaces the identity that Reader derives from the number. With that one, the two
        // children called Reader, both number 1, would be merged into one.
        user->Identity = UserProfiles::NewIdentity();
        return user;
    }
    void Prepare(Testing::TemporaryFolder& device, const Users& users)
    {
        UseDevice(device);
        SaveUsers(users);
        PlayHistory history = PlayHistory::Open();
        for (const auto& user : users) {
            // Reads the star back from the profile so that row and profile agree. The chain of
            // Find calls relies on a Bible result for chapter 1, level 1, which Child always
            // gives. Adding the number sets the rows one second apart.
            ASSERT_TRUE(history.Append(Played(user->Identity, 1, user->Progress.Find(GameMode::Bible)->Find(1)->Find(1)[0], 1'797'000'000 + user->Id)));
        }
    }
    // Each reader of the device in the current folder: name, number, stars on level 1 and history rows.
    std::vector<std::string> Readers()
    {
        std::vector<std::string> shown;
        PlayHistory history = PlayHistory::Open();
        for (const auto& user : SavedUsers()) {
            // A reader without any Bible progress is shown with -1, so that it differs from a
            // level finished with 0 stars. One with Bible progress needs an entry for chapter 1.
            // As an example, Leo with 3 stars and one row reads "Leo#2 *3 h1".
            const int* stars = user->Progress.Find(GameMode::Bible) ? user->Progress.Find(GameMode::Bible)->Find(1)->Find(1) : nullptr;
            shown.push_back(fmt::format("{0}#{1} *{2} h{3}", user->Name, user->Id, stars ? *stars : -1, history.Rows(user->Identity).size()));
        }
        return shown;
    }
    // Everything the device keeps of its readers.
    std::string Store()
    {
        // One text of the saved map and the rows of its readers, compared before and after a
        // repeated import. A doubled row or a changed star or number makes it differ.
        std::string all = SavedMap();
        PlayHistory history = PlayHistory::Open();
        for (const auto& user : SavedUsers()) {
            for (const PlayRecord& row : history.Rows(user->Identity)) {
                all += fmt::format("|{0},{1},{2},{3},{4},{5}", row.Reader, row.Level, row.Stars, row.Time, static_cast<int>(row.Mode),
                                   static_cast<int>(row.Kind));
            }
        }
        return all;
    }
    // Returns the path so that the call can be nested in ImportInto. It leaves its device in use,
    // and ImportInto then switches to the other.
    std::string ExportFrom(Testing::TemporaryFolder& device, const std::string& name)
    {
        UseDevice(device);
        std::filesystem::path file = files.Path() / name;
        EXPECT_EQ(Run(false, file), 0) << err.str();
        return file.string();
    }
    // Returns the summary of this import alone, since Run empties the streams. The device stays in
    // use, so Store can be called right after it.
    std::string ImportInto(Testing::TemporaryFolder& device, const std::string& file)
    {
        UseDevice(device);
        EXPECT_EQ(Run(true, file), 0) << err.str();
        return out.str();
    }
    // Leo plays on B: a better result and a history row.
    void LeoPlaysOnB()
    {
        // Leo belongs to tablet A, so A's file must have been imported into B before this is
        // called.
        UseDevice(deviceB);
        Users users = SavedUsers();
        auto leo = std::find_if(users.begin(), users.end(), [](auto& user) { return user->Name.starts_with("Leo"); });
        ASSERT_NE(leo, users.end());
        (*leo)->Progress[GameMode::Bible][1][1] = 3;
        (*leo)->Progress[GameMode::Bible][1][2] = 2;
        // Level 1 was at 3 already; what is new is level 2 with its 2 stars. The row for that play
        // is added apart, because profiles and history are saved separately.
        SaveUsers(users);
        // Filed under the identity Leo brought from A, which is how the row finds its way back to
        // him there, whatever his number on B.
        ASSERT_TRUE(PlayHistory::Open().Append(Played((*leo)->Identity, 2, 2, 1'797'500'000)));
    }
};
}  // namespace

TEST_F(TwoTabletsTest, ImportsMatchEachChildByIdentityOnBothTablets)
{
    // The steps of a case run first and return the summary of their last import; then both tablets
    // are read. New children are numbered above the highest when their own number is taken: on B,
    // with 1 and 2 in use, A's Reader and Leo become 3 and 4.
    struct Case {
        const char* what;
        std::function<std::string()> steps;  // returns the last summary
        std::string summary;
        std::vector<std::string> onA;
        std::vector<std::string> onB;
    } cases[] = {
        {"A's file into B: both of A's children are new there, the other Reader included",
         [&] { return ImportInto(deviceB, ExportFrom(deviceA, "a.json")); }, "New readers: Reader, Leo\n",
         {"Reader#1 *1 h1", "Leo#2 *3 h1"}, {"Reader#1 *2 h1", "Mia#2 *1 h1", "Reader#3 *1 h1", "Leo#4 *3 h1"}},
        {"the same file twice: the second import changes nothing",
         [&] {
             std::string file = ExportFrom(deviceA, "a.json");
             ImportInto(deviceB, file);
             const std::string before = Store();
             std::string summary = ImportInto(deviceB, file);
             EXPECT_EQ(Store(), before);
             return summary;
         },
         "Readers given their best stars from the file: Reader, Leo\n", {"Reader#1 *1 h1", "Leo#2 *3 h1"},
         {"Reader#1 *2 h1", "Mia#2 *1 h1", "Reader#3 *1 h1", "Leo#4 *3 h1"}},
        {"a round trip A to B to A: A as it was, plus Leo's play on B and B's own two children",
         [&] {
             ImportInto(deviceB, ExportFrom(deviceA, "a.json"));
             LeoPlaysOnB();
             // Leo returns from B as number 4 and is matched to number 2 on A by identity. His
             // first row is on A already and only the play made on B is added, so he ends with two
             // rows and not three.
             return ImportInto(deviceA, ExportFrom(deviceB, "b.json"));
         },
         "New readers: Reader, Mia\nReaders given their best stars from the file: Reader, Leo\n",
         {"Reader#1 *1 h1", "Leo#2 *3 h2", "Reader#3 *2 h1", "Mia#4 *1 h1"}, {"Reader#1 *2 h1", "Mia#2 *1 h1", "Reader#3 *1 h1", "Leo#4 *3 h2"}},
        {"a round trip B to A to B: Mia is not copied onto her own tablet",
         [&] {
             ImportInto(deviceA, ExportFrom(deviceB, "b.json"));
             // Mia travelled to A as number 4 and comes back to her own profile, number 2 on B,
             // with still one row.
             return ImportInto(deviceB, ExportFrom(deviceA, "a.json"));
         },
         "New readers: Reader, Leo\nReaders given their best stars from the file: Reader, Mia\n",
         {"Reader#1 *1 h1", "Leo#2 *3 h1", "Reader#3 *2 h1", "Mia#4 *1 h1"},
         {"Reader#1 *2 h1", "Mia#2 *1 h1", "Reader#3 *1 h1", "Leo#4 *3 h1"}},
        {"a rename on the other tablet: the name here stays, both are told",
         [&] {
             ImportInto(deviceB, ExportFrom(deviceA, "a.json"));
             UseDevice(deviceB);
             Users users = SavedUsers();
             // Index 3 is Leo: B's own two children come first, then Reader and Leo in the order
             // of A's file.
             users[3]->Name = "Leon";
             SaveUsers(users);
             return ImportInto(deviceA, ExportFrom(deviceB, "b.json"));
         },
         "New readers: Reader, Mia\nReaders given their best stars from the file: Reader, Leo\nLeo is called Leon in the file; the name here stays.\n",
         {"Reader#1 *1 h1", "Leo#2 *3 h1", "Reader#3 *2 h1", "Mia#4 *1 h1"}, {"Reader#1 *2 h1", "Mia#2 *1 h1", "Reader#3 *1 h1", "Leon#4 *3 h1"}},
        {"a file of the first version, twice: its readers are added once",
         [&] {
             // The path is taken from the working directory, so the tests must be started in the
             // folder that holds tests.
             const std::string file = std::filesystem::absolute("tests/Scripts/Commons/Fixtures/readers-version-1.json").string();
             ImportInto(deviceB, file);
             const std::string before = Store();
             std::string summary = ImportInto(deviceB, file);
             // Readers of a first version file must be recognised on the second import as the ones
             // it added before. The file's Mia is not taken for the Mia already on B: she is added
             // as number 5, and B's own keeps number 2.
             EXPECT_EQ(Store(), before);
             return summary;
         },
         "Readers given their best stars from the file: Ana, Bo, Mia\n"
         "This file was made by an older version of the game: its readers are matched by their name and number.\n",
         {"Reader#1 *1 h1", "Leo#2 *3 h1"}, {"Reader#1 *2 h1", "Mia#2 *1 h1", "Ana#3 *3 h4", "Bo#4 *-1 h0", "Mia#5 *-1 h1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case expects the numbers and row counts of untouched tablets, so nothing imported
        // by the previous case may remain.
        FreshTablets();
        EXPECT_EQ(c.steps(), c.summary);
        UseDevice(deviceA);
        EXPECT_EQ(Readers(), c.onA);
        UseDevice(deviceB);
        EXPECT_EQ(Readers(), c.onB);
    }
}
