// SPDX-License-Identifier: GPL-3.0-or-later
// Every scene and object template that ships reads without an error: an
// unknown component type, field or reference, or a reference left out, fails
// here, naming the file.

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Resources/Resources.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

// Templates sit at the resources' root (named by their template id), in the
// Screens and Scenes folders and in Screens/Parts (the pieces that layouts
// include); chapters files and settings are not templates.
std::vector<std::string> TemplateIds()
{
    std::vector<std::string> ids;
    for (const auto& root : Platform::Resources::Roots()) {
        for (const char* folder : {"", "Screens", "Screens/Parts", "Scenes"}) {
            std::filesystem::path directory = root / folder;
            if (!std::filesystem::is_directory(directory)) {
                continue;
            }
            for (const auto& entry : std::filesystem::directory_iterator(directory)) {
                if (entry.path().extension() != ".json" || entry.path().stem() == "Settings") {
                    continue;
                }
                std::string stem = entry.path().stem().string();
                ids.push_back(*folder ? std::string(folder) + "/" + stem : stem);
            }
        }
    }
    return ids;
}

// What goes wrong reading every template of the current resource roots.
std::vector<std::string> LoadFailures(const std::vector<std::string>& ids)
{
    std::vector<std::string> failures;
    Platform::Resources::InstallTemplateResolver();
    for (const std::string& id : ids) {
        try {
            if (!Platform::Resources::LoadTemplate(id)) {
                failures.push_back(id + ": not found");
            }
        } catch (const Platform::LoadError& error) {
            failures.push_back(error.what());
        }
    }
    return failures;
}

}  // namespace

TEST(ResourceFilesTest, EverySceneAndTemplateReads)
{
    std::vector<std::string> ids = TemplateIds();
    EXPECT_GE(ids.size(), 20u);
    for (const std::string& failure : LoadFailures(ids)) {
        ADD_FAILURE() << failure;
    }
}

// The same check on a folder holding one card whose presenter leaves out the
// label it writes the reader's name into.
TEST(ResourceFilesTest, ACardWithoutAReferenceFailsTheCheckNamingFilePathAndField)
{
    const auto roots = Platform::Resources::Roots();
    Platform::Resources::SetRoots({"tests/Scripts/ViewPresenter/Game/MissingReference"});
    Platform::Resources::ClearTemplateCache();
    std::vector<std::string> ids = TemplateIds();
    std::vector<std::string> failures = LoadFailures(ids);
    Platform::Resources::SetRoots(roots);
    Platform::Resources::ClearTemplateCache();
    EXPECT_EQ(ids, std::vector<std::string>{"UserCardWithoutName"});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], ::testing::HasSubstr("UserCardWithoutName"));
    EXPECT_THAT(failures[0], ::testing::HasSubstr("at /components/1: the reference \"nameText\" is missing"));
}
