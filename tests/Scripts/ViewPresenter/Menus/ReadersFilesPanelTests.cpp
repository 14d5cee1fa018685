// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Ui/InputDriver.h"
#include "Scripts/Commons/ReadersTransfer.h"
#include "tests/Scripts/ViewPresenter/Menus/MenusTestSupport.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Drives the options screen through real taps to check that readers can be exported to a JSON file
// and merged back from one. The fixture points HOME at a temporary folder and fixes the clock, so
// both the paths and the date in the file name are known beforehand. One test works on that folder
// through the on-screen list of files; the other replaces the platform's hand-over functions and
// plays the picker itself. Results are read from the message box, the rows of readers and, in the
// first test, the saved store.
constexpr const char* FILES = "MainScene/Canvas/OptionsPanel/ReadersFiles";
constexpr const char* ROWS = "MainScene/Canvas/OptionsPanel/Body/Readers/List/Rows";

// The parents' screen with the documents folder in a home folder of the test's own.
class ReadersFilesPanelTest : public Testing::MenusTest {
protected:
    void SetUp() override
    {
        // The value is copied because the later setenv may invalidate the pointer from getenv.
        // Inside this block `home` is that pointer and hides the member folder of the same name.
        if (const char* home = std::getenv("HOME")) {
            previousHome = home;
        }
        ::setenv("HOME", home.Path().c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        // The launch comes after the environment is changed, so a home path looked up during it is
        // already the temporary one.
        MenusTest::SetUp();
        Platform::WallClock::SetCurrent(clock);
        OpenOptions();
    }
    void TearDown() override
    {
        // The game is taken down while the fixed clock and the temporary HOME are still in force;
        // only then are they put back.
        MenusTest::TearDown();
        Platform::WallClock::SetCurrent(nullptr);
        if (previousHome) {
            ::setenv("HOME", previousHome->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }
    std::string Message() { return TextOf(std::string(MESSAGE) + "/Panel/Description"); }
    void CloseMessage()
    {
        Tap(std::string(MESSAGE) + "/Panel/OkButton");
        Wait(0.5);
    }
    std::vector<std::string> ListedFiles()
    {
        std::vector<std::string> names;
        // Buttons count from File1, and hidden ones are skipped, so two files give two names in
        // button order.
        for (int i = 1; i <= 5; ++i) {
            std::string button = std::string(FILES) + "/FilesPanel/Box/File" + std::to_string(i);
            if (Shown(button)) {
                names.push_back(TextOf(button + "/Label"));
            }
        }
        return names;
    }
    std::vector<std::string> RowNames()
    {
        std::vector<std::string> names;
        for (auto* row : ShownChildren(ROWS, "UserListElementComponent")) {
            names.push_back(row->Find("Name")->GetComponent<Platform::TextLabel>()->Text());
        }
        return names;
    }

    Testing::TemporaryFolder home;
    // Empty means HOME was not set at all, which TearDown restores by unsetting it; a HOME set to
    // "" is kept as a value.
    std::optional<std::string> previousHome;
    // 2026-12-23 at noon UTC: the same day in every time zone within 11 hours.
    std::shared_ptr<Platform::FixedWallClock> clock = std::make_shared<Platform::FixedWallClock>(1'798'027'200);
};

}  // namespace

TEST_F(ReadersFilesPanelTest, ExportWritesADatedFileAndImportMergesTheFileChosenFromTheList)
{
    const std::filesystem::path folder = home.Path() / "Documents" / "Story Stars";
    Tap(std::string(FILES) + "/Bar/Buttons/ImportButton");
    EXPECT_EQ(Message(), "No readers files were found in " + folder.string() + ".");
    EXPECT_FALSE(Shown(std::string(FILES) + "/FilesPanel"));
    CloseMessage();

    Tap(std::string(FILES) + "/Bar/Buttons/ExportButton");
    const std::filesystem::path exported = folder / "Story Stars readers 2026-12-23.json";
    EXPECT_EQ(Message(), "Readers saved: 1\nFile: " + exported.string());
    // Stops here on failure, since last_write_time below throws for a missing file.
    ASSERT_TRUE(std::filesystem::exists(exported));
    CloseMessage();

    // A file from another device: the same reader with a better result, and a new one.
    ReadersFile::Contents contents;
    // Id, name and Identity all equal the stored reader's, so the import has to merge this one
    // instead of adding a row.
    User same;
    same.Id = 1;
    same.Name = "Reader";
    same.Progress[GameMode::Bible][1][2] = 3;
    same.Identity = UserProfiles::List()->front()->Identity;
    User other;
    other.Id = 2;
    other.Name = "Bo";
    other.Identity = UserProfiles::NewIdentity();
    contents.Readers = {{same, {}}, {other, {}}};
    // The unnamed stream closes at the end of this statement, so no late write can replace the
    // file time set next. The export has already made the folder, which ofstream would not do.
    std::ofstream(folder / "from tablet.json") << ReadersFile::Write(contents);
    // An hour's gap makes the order certain even though both files are written moments apart: the
    // newest comes first, so File1 is "from tablet".
    std::filesystem::last_write_time(folder / "from tablet.json", std::filesystem::last_write_time(exported) + std::chrono::hours(1));

    Tap(std::string(FILES) + "/Bar/Buttons/ImportButton");
    ASSERT_TRUE(Shown(std::string(FILES) + "/FilesPanel"));
    EXPECT_THAT(ListedFiles(), ElementsAre("from tablet", "Story Stars readers 2026-12-23"));
    Tap(std::string(FILES) + "/FilesPanel/Box/CancelButton");
    EXPECT_FALSE(Shown(std::string(FILES) + "/FilesPanel"));
    // Cancelling imports nothing: Bo is in the newest file but not in the rows.
    EXPECT_THAT(RowNames(), ElementsAre("Reader"));
    // Escape closes the list alone; the parents' area stays.
    Tap(std::string(FILES) + "/Bar/Buttons/ImportButton");
    ASSERT_TRUE(Shown(std::string(FILES) + "/FilesPanel"));
    driver->Press(*Platform::InputDriver::KeyNamed("ESCAPE"));
    Wait(0.5);
    EXPECT_FALSE(Shown(std::string(FILES) + "/FilesPanel"));
    EXPECT_TRUE(Shown(OPTIONS));

    Tap(std::string(FILES) + "/Bar/Buttons/ImportButton");
    Tap(std::string(FILES) + "/FilesPanel/Box/File1");
    EXPECT_FALSE(Shown(std::string(FILES) + "/FilesPanel"));
    EXPECT_EQ(Message(), "New readers: Bo\nReaders given their best stars from the file: Reader");
    EXPECT_THAT(RowNames(), ElementsAre("Reader", "Bo"));
    // Checks the store as well as the screen: the 3 set at Bible, 1, 2 must have reached the saved
    // text.
    Platform::Json saved = SavedUsers();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["Progress"]["Bible"]["1"]["2"], 3);
    EXPECT_EQ(saved[1]["Name"], "Bo");
}

// Where the player's files are out of reach (a browser), the export is
// handed over as a download and the import is the file the player picks,
// copied in with a bound on its size.
TEST_F(ReadersFilesPanelTest, APlatformThatHandsOverFilesDownloadsTheExportAndImportsThePickedFile)
{
    std::vector<std::filesystem::path> offered;
    std::uintmax_t bound = 0;
    std::filesystem::path picked;
    std::function<void(const std::filesystem::path&)> pending;
    // The first function records the exported file. The second only notes the bound and the target
    // path and keeps the callback, so the test can look at the screen while the choice is still
    // open.
    Platform::Application::SetHandOver({[&](const std::filesystem::path& file) { offered.push_back(file); },
                                        [&](const std::filesystem::path& folder, std::uintmax_t maxBytes, auto chosen) {
                                            bound = maxBytes;
                                            picked = folder / "from the desktop.json";
                                            pending = std::move(chosen);
                                        }});
    Tap(std::string(FILES) + "/Bar/Buttons/ExportButton");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(offered[0])) << offered[0];
    EXPECT_THAT(Message(), HasSubstr("Readers saved: 1"));
    CloseMessage();

    Tap(std::string(FILES) + "/Bar/Buttons/ImportButton");
    // An empty std::function would throw when called below, so the test ends here if none was
    // handed over.
    ASSERT_TRUE(pending) << "the picker opened";
    EXPECT_FALSE(Shown(std::string(FILES) + "/FilesPanel")) << "no list of files: the player picks one";
    // One byte above the limit: a copy cut off at this bound is still longer than MAX_BYTES, so it
    // can be told from a file of exactly the allowed size.
    EXPECT_EQ(bound, ReadersFile::MAX_BYTES + 1);
    User bo;
    bo.Id = 2;
    bo.Name = "Bo";
    bo.Identity = UserProfiles::NewIdentity();
    ReadersFile::Contents contents;
    contents.Readers = {{bo, {}}};
    // The test writes the picked file itself, and ofstream does not create missing folders; an
    // existing folder is no error.
    std::filesystem::create_directories(picked.parent_path());
    std::ofstream(picked) << ReadersFile::Write(contents);
    pending(picked);  // the page copied the file in and answers
    Step();
    EXPECT_THAT(RowNames(), ElementsAre("Reader", "Bo"));
    EXPECT_THAT(Message(), HasSubstr("Bo"));
    // The lambdas hold references to this test's locals, so they must not stay installed after it
    // returns.
    Platform::Application::SetHandOver({});
}
