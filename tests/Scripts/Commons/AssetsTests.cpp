// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Resources/Resources.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/GameStartup.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Shared/AssetsLoaderService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using Shared::DependencyInjection::InstanceLocator;

// Ties the resource paths composed in code to the files that ship, and checks the constants, the
// start-up settings and the loader service that rely on them. The path tests first compare plain
// strings, then walk the real resource roots and load a chapters file for each pair of language
// and mode. The roots are process-wide state, so the settings test swaps them for a temporary
// folder and puts them back before going on. The last test loads two services into one engine and
// then reads resources through the one that remains.
TEST(ResourcePathsTest, PathsAreComposedFromTheirParts)
{
    // The language may come as its own name, its English name or a culture code; each ends up as
    // the same kind of English file name.
    EXPECT_EQ(ResourcePaths::ChaptersFile(GameMode::Bible, "Español"), "Bible/Chapters/Spanish");
    EXPECT_EQ(ResourcePaths::ChaptersFile(GameMode::Animals, "English"), "Animals/Chapters/English");
    EXPECT_EQ(ResourcePaths::ChaptersFile(GameMode::Countries, "en-GB"), "Countries/Chapters/English");
    EXPECT_EQ(ResourcePaths::ChaptersFile(GameMode::BasicPrimer, "Portuguese"), "BasicPrimer/Chapters/Portuguese");
    EXPECT_EQ(ResourcePaths::ChapterPicture(GameMode::Animals, 3, "dog"), "Animals/ChapterImages/Chapter3/dog");
    EXPECT_EQ(ResourcePaths::ChapterImagesFolder(GameMode::Bible, 12), "Bible/ChapterImages/Chapter12");
    EXPECT_EQ(ResourcePaths::Avatar(15), "Avatars/15");
}

// Packaging tools without a UTF-8 locale cannot even list a file named
// Español.json, so every shipped name is ASCII; the language keeps its name.
TEST(ResourcePathsTest, EveryShippedFileHasAnAsciiNameAndEveryLanguageFindsItsFiles)
{
    int files = 0;
    for (const auto& root : Platform::Resources::Roots()) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            ++files;
            const std::string name = entry.path().filename().string();
            // The cast matters where char is signed: a byte such as 0xC3 would be negative there
            // and pass the comparison.
            EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                << std::filesystem::relative(entry.path(), root).string();
        }
    }
    // With no roots or empty ones the loop above would pass without checking anything.
    EXPECT_GT(files, 100) << "the shipped resources were not found";

    EXPECT_EQ(ResourcePaths::LanguageFileName(Constants::LANGUAGE_ESPANOL), "Spanish");
    EXPECT_EQ(Constants::LANGUAGE_ESPANOL, "Español") << "the saved language name stays";
    for (const auto& language : Constants::LANGUAGES) {
        for (const auto& [mode, folder] : Constants::RESOURCES_CHAPTERS_GAME_MODE_PREFIX) {
            // Every language needs a chapters file for every mode, so adding either to the
            // constants without its files fails here.
            EXPECT_TRUE(Platform::Resources::LoadText(ResourcePaths::ChaptersFile(mode, language.name)))
                << folder << " in " << language.name;
        }
        EXPECT_TRUE(Platform::Resources::LoadText("Speech/" + language.FileName())) << language.name;
    }
}

TEST(ConstantsTest, TriggersAreStableNameIdentities)
{
    EXPECT_NE(Constants::ANIMATION_ENABLE_TRIGGER, Constants::ANIMATION_DISABLE_TRIGGER);
    EXPECT_EQ(Constants::ANIMATION_ENABLE_TRIGGER, Platform::NameId("Enable"));
    EXPECT_EQ(Constants::AVATARS_COUNT, 16);
}

// Read when the game starts, from the resource roots of that moment.
TEST(ConstantsTest, ReviewAddressesComeFromTheSettingsAtStart)
{
    Testing::TemporaryFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Apply reads it.
    std::ofstream(folder.Path() / "Settings.json")
        << R"({"URL_IOS_REVIEW_KIVO": "https://review.example/1", "URL_IOS_REVIEW_KIVO_BIBLE": "https://review.example/2"})";
    auto roots = Platform::Resources::Roots();
    Platform::Resources::SetRoots({folder.Path()});
    GameStartup::Apply();
    // Restored before the first expectation, so the second Apply below reads the build's own
    // settings and later tests see the usual roots.
    Platform::Resources::SetRoots(roots);
    EXPECT_EQ(Constants::URL_IOS_REVIEW_KIVO, "https://review.example/1");
    EXPECT_EQ(Constants::URL_IOS_REVIEW_KIVO_BIBLE, "https://review.example/2");
    // The build's own settings name every address, set or empty, so that
    // none is reported missing.
    Testing::LogCapture log;
    GameStartup::Apply();
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

class AssetsLoaderServiceTest : public Testing::ServicesTest {};

TEST_F(AssetsLoaderServiceTest, TheFirstLoaderStaysAndASecondRemovesItself)
{
    auto first = Load(R"({ "name": "A", "components": [ { "type": "AssetsLoaderService" } ] })");
    auto second = Load(R"({ "name": "B", "components": [ { "type": "AssetsLoaderService" } ] })");
    // The reference turns false once its object is destroyed. The raw pointer would be left
    // dangling by the step, so it is not used after it.
    Platform::Ref<Platform::SceneObject> secondRef(second);
    Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(InstanceLocator::Get<AssetsLoaderService>().Get(), first->GetComponent<AssetsLoaderService>());
    // The locator and the static Instance must agree on the survivor, since callers can reach the
    // service through either.
    EXPECT_EQ(AssetsLoaderService::Instance.Get(), first->GetComponent<AssetsLoaderService>());
    EXPECT_TRUE(log.Errors().empty());

    auto loader = InstanceLocator::Get<AssetsLoaderService>();
    auto scene = loader->LoadFromResources<Platform::TextResource>("MainScene");
    ASSERT_TRUE(scene);
    EXPECT_NE(scene->text.find("DatabaseService"), std::string::npos);
    EXPECT_FALSE(loader->LoadFromResources<Platform::TextResource>("Nothing/Here"));
    // The count itself is one past the last avatar, 15, so no picture may exist under it; a
    // seventeenth picture without a new count would fail here.
    EXPECT_FALSE(loader->LoadFromResources<Platform::PictureResource>(ResourcePaths::Avatar(Constants::AVATARS_COUNT)));
}
