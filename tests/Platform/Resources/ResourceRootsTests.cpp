// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Resources/Resources.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using Platform::Resources;
namespace fs = std::filesystem;

namespace {

const fs::path kInstalled = "../share/story-stars";

// A prefix with the game installed, an empty prefix, a build tree and a
// sibling folder whose name only starts like the build tree's.
class ResourceRootsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"usr/bin", "usr/share/story-stars", "empty/bin", "build/App", "build2/App",
                                   "build/stage/bin", "build/stage/share/story-stars"}) {
            fs::create_directories(Root() / folder);
        }
        fs::create_directory_symlink(Root() / "build", Root() / "linked-build");
    }
    fs::path Root() const { return fs::canonical(folder.Path()); }

    Testing::TemporaryFolder folder;
};

TEST_F(ResourceRootsTest, FoundNextToTheProgramOrInItsBuildTreeOnly)
{
    const std::string buildRoots = "/source/Resources:/built/Resources";
    const std::vector<fs::path> fromBuild = {"/source/Resources", "/built/Resources"};
    struct Case {
        const char* program;
        const char* buildTree;
        std::vector<fs::path> expected;
    };
    const Case cases[] = {
        // Installed or unpacked: <prefix>/share/story-stars, whatever the prefix.
        {"usr/bin/story-stars", "build", {Root() / "usr/share/story-stars"}},
        // Installed inside the build tree: the installed copy still wins.
        {"build/stage/bin/story-stars", "build", {Root() / "build/stage/share/story-stars"}},
        // The build tree's own programs, also when it is named through a link.
        {"build/App/story-stars", "build", fromBuild},
        {"build/App/story-stars", "linked-build", fromBuild},
        // A copy without its resources never reads the build machine's sources.
        {"empty/bin/story-stars", "build", {}},
        {"build2/App/story-stars", "build", {}},
        {"build/App/story-stars", "", {}},
    };
    for (const Case& test : cases) {
        fs::path tree = *test.buildTree ? Root() / test.buildTree : fs::path();
        EXPECT_EQ(Resources::RootsForProgram(Root() / test.program, kInstalled, tree, buildRoots), test.expected)
            << test.program << " in the build tree " << test.buildTree;
    }
    // A relative program name says nothing about where the program lies.
    EXPECT_TRUE(Resources::RootsForProgram("usr/bin/story-stars", kInstalled, Root() / "build", buildRoots).empty());
}

}  // namespace
