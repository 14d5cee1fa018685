// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/DocumentsFolder.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

// Checks that DocumentsFolder::Find reads the documents path from a user-dirs.dirs file and
// otherwise gives Documents under HOME. A row can place one such file in .config and another in
// cfg below a temporary home. Find then sees only HOME and, if the row sets it, XDG_CONFIG_HOME,
// so the real user's settings play no part.
TEST(DocumentsFolderTest, FollowsTheUserDirsFileElseDocumentsInHome)
{
    Testing::TemporaryFolder home;
    const std::string h = home.Path().string();
    const std::string cfg = h + "/cfg";
    // Where a row writes both files they name different folders, so the result tells which one was
    // read.
    struct Case {
        const char* what;
        std::optional<std::string> configHome;
        const char* dotConfigDirs;  // ~/.config/user-dirs.dirs, null: none
        const char* cfgDirs;        // ~/cfg/user-dirs.dirs, null: none
        std::string expected;
    } cases[] = {
        {"no user-dirs file", std::nullopt, nullptr, nullptr, h + "/Documents"},
        {"a $HOME path", std::nullopt,
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", nullptr,
         h + "/Dokumente"},
        {"an absolute path", std::nullopt, "  XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", nullptr, "/srv/papers"},
        {"the home folder itself", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, h},
        {"a relative path is not allowed", std::nullopt, "XDG_DOCUMENTS_DIR=\"papers\"\n", nullptr, h + "/Documents"},
        {"$HOMEWORK is not $HOME", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", nullptr, h + "/Documents"},
        {"no closing quote", std::nullopt, "XDG_DOCUMENTS_DIR=\"$HOME/x\n", nullptr, h + "/Documents"},
        {"a commented line", std::nullopt, "#XDG_DOCUMENTS_DIR=\"/srv/x\"\n", nullptr, h + "/Documents"},
        {"the last line counts", std::nullopt, "XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", nullptr, "/b"},
        {"XDG_CONFIG_HOME", cfg, "XDG_DOCUMENTS_DIR=\"/from/dot/config\"\n", "XDG_DOCUMENTS_DIR=\"/from/cfg\"\n", "/from/cfg"},
        {"a relative XDG_CONFIG_HOME is ignored", "cfg", "XDG_DOCUMENTS_DIR=\"/from/dot/config\"\n", "XDG_DOCUMENTS_DIR=\"/from/cfg\"\n",
         "/from/dot/config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> environment{{"HOME", h}};
        if (c.configHome) {
            environment["XDG_CONFIG_HOME"] = *c.configHome;
        }
        // Both folders are removed first, so a null entry really means no file and not the one
        // left by the row before.
        for (auto [folder, dirs] : {std::pair{home.Path() / ".config", c.dotConfigDirs}, std::pair{home.Path() / "cfg", c.cfgDirs}}) {
            std::filesystem::remove_all(folder);
            if (dirs) {
                std::filesystem::create_directories(folder);
                // The unnamed stream closes at the end of this statement, so the text is in the
                // file before Find opens it.
                std::ofstream(folder / "user-dirs.dirs") << dirs;
            }
        }
        auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            auto found = environment.find(name);
            return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        // Paths compare element by element, and a trailing slash counts: for "$HOME/" the result
        // must be the home path without it.
        EXPECT_EQ(Platform::DocumentsFolder::Find(lookup), std::filesystem::path(c.expected));
    }
    // Without HOME there is nothing to build a default on, and the result is an empty path.
    EXPECT_EQ(Platform::DocumentsFolder::Find([](const std::string&) { return std::nullopt; }), std::filesystem::path());
}
