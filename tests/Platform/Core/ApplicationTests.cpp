// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Application.h"
#include "tests/Support/TestSupport.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <map>

using Platform::Application;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Checks how Application picks the folder for saved data and whether it reports that an address
// could be handed to the opener. The folder rules are first tested through injected lookups, so
// that part leaves the process environment alone. The later tests change PATH, HOME, the current
// folder and the log sink, which the whole process shares, and put them back before their
// expectations run.
TEST(ApplicationTest, TheDataFolderFollowsTheBaseDirectoryRulesAndSaysWhenItIsUnusual)
{
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<std::string> accountHome;
        std::string folder;
        std::string note;  // a part of it; empty: no note
    };
    // The last resort lies under the current folder, which depends on where the tests are started,
    // so the expected text is built at run time.
    const std::string cwd = std::filesystem::current_path().string();
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ana"}}, "/home/ana", "/data/story-stars", ""},
        {{{"HOME", "/home/ana"}}, "/home/ana", "/home/ana/.local/share/story-stars", ""},
        {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/ana"}}, "/home/ana", "/home/ana/.local/share/story-stars",
         "XDG_DATA_HOME (relative/data) is not an absolute path and is ignored"},
        {{}, "/home/bo", "/home/bo/.local/share/story-stars", "HOME is not set; saved progress is kept in /home/bo"},
        {{}, std::nullopt, cwd + "/story-stars-data", "the account has no home folder; saved progress is kept in " + cwd},
        {{{"STORY_STARS_DATA_DIR", "/kept/here"}, {"HOME", "/home/ana"}}, "/home/ana", "/kept/here", "STORY_STARS_DATA_DIR"},
    };
    for (const Case& item : cases) {
        // Stands in for the environment: a name absent from the row gives nullopt, which is not
        // the same as a variable set to an empty text.
        auto variable = [&](const std::string& name) -> std::optional<std::string> {
            auto found = item.environment.find(name);
            return found == item.environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        auto found = Application::FindDataDirectory(variable, [&] { return item.accountHome; });
        EXPECT_EQ(found.folder, item.folder);
        // An empty text is a part of any string, so HasSubstr would pass on an unwanted note; rows
        // without a note need this check of their own.
        if (item.note.empty()) {
            EXPECT_THAT(found.note, IsEmpty()) << item.folder;
        } else {
            EXPECT_THAT(found.note, HasSubstr(item.note));
        }
    }
}

TEST(ApplicationTest, OpeningAnAddressFailsAndSaysSoWhenTheOpenerIsMissing)
{
    Testing::TemporaryFolder empty;
    const char* path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    std::string saved = path ? path : "";
    // With an empty folder as the whole search path, no xdg-open is found even where one is
    // installed.
    setenv("PATH", empty.Path().c_str(), 1);
    Testing::LogCapture log;
    bool opened = Application::OpenUrl("https://example.org/?q=a b");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.HasError("xdg-open could not be started")) << ::testing::PrintToString(log.Errors());

    // An opener that starts is a success, whatever it then does with the address.
    std::filesystem::path opener = empty.Path() / "xdg-open";
    { std::ofstream(opener) << "#!/bin/sh\nexit 0\n"; }
    // A newly written file is not executable, so the opener could not start without this. The
    // braces above have closed the stream, as Linux refuses to run a file that is still open for
    // writing.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    setenv("PATH", empty.Path().c_str(), 1);
    opened = Application::OpenUrl("https://example.org/");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(opened);
}

TEST(ApplicationTest, AHomeThatCannotHoldTheDataMovesItToTheCurrentFolderAndSaysSo)
{
    Testing::TemporaryFolder folder;
    // No directory can be made beneath a regular file, not even by root, so creation fails for any
    // user running the test.
    std::ofstream(folder.Path() / "not-a-folder") << "x";
    // nullopt records that a variable was unset, so that it can be unset again rather than
    // restored as empty.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "STORY_STARS_DATA_DIR"}) {
        const char* value = std::getenv(name);
        saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        // The other two variables take precedence over HOME and would hide the failing home.
        unsetenv(name);
    }
    setenv("HOME", (folder.Path() / "not-a-folder").c_str(), 1);
    const auto previousFolder = std::filesystem::current_path();
    // The fallback is made under the current folder, so this puts it inside the temporary one.
    std::filesystem::current_path(folder.Path());
    std::vector<std::string> warnings;
    auto previousSink = Platform::Log::SetSink([&](Platform::LogLevel level, const std::string& line) {
        if (level == Platform::LogLevel::Warning) {
            warnings.push_back(line);
        }
    });

    Application::SetDataDirectory({});
    const auto chosen = Application::DataDirectory();

    // The sink writes to the local warnings list, so it must be replaced before that list goes
    // away.
    Platform::Log::SetSink(std::move(previousSink));
    // Drops the chosen folder, so that later tests do not keep a path inside this temporary
    // folder.
    Application::SetDataDirectory({});
    std::filesystem::current_path(previousFolder);
    for (auto& [name, value] : saved) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    EXPECT_EQ(chosen, folder.Path() / "story-stars-data");
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    // Fatal on a mismatch, since the next lines index the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("cannot be created"));
    EXPECT_THAT(warnings[0], HasSubstr((folder.Path() / "story-stars-data").string()));
}
