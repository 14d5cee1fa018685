// Every scene and object template that ships reads without an error: an
// unknown component type, field or reference fails here, naming the file.

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Templates sit at the resources' root (named by their template id) and in
// the Screens and Scenes folders; chapters files and settings are not templates.
std::vector<std::string> TemplateIds()
{
    std::vector<std::string> ids;
    for (const auto& root : Platform::Resources::Roots()) {
        for (const char* folder : {"", "Screens", "Scenes"}) {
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

}  // namespace

TEST(ResourceFilesTest, EverySceneAndTemplateReads)
{
    std::vector<std::string> ids = TemplateIds();
    EXPECT_GE(ids.size(), 20u);
    Platform::Resources::InstallTemplateResolver();
    for (const std::string& id : ids) {
        try {
            EXPECT_TRUE(Platform::Resources::LoadTemplate(id)) << id;
        } catch (const Platform::LoadError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}
