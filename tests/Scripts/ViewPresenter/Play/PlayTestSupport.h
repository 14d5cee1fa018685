// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/Random.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Platform/Ui/ScreenStack.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Panels/ImageSelectionLevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/QuestionsLevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/TextSelectionLevelPanelViewPresenter.h"
#include "tests/Support/MainSceneTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace Testing {

// Plays nothing, like the silent backend, and notes which sound each play was.
class RecordingAudioBackend final : public Platform::AudioBackend {
public:
    Voice Play(const std::filesystem::path& file, float volume, bool loop) override
    {
        played.push_back(file.stem().string());
        return silent.Play(file, volume, loop);
    }
    void Stop(Voice voice) override { silent.Stop(voice); }
    bool IsPlaying(Voice voice) const override { return silent.IsPlaying(voice); }
    void SetVolume(Voice voice, float volume) override { silent.SetVolume(voice, volume); }

    std::vector<std::string> played;

private:
    Platform::SilentAudioBackend silent;
};

// The play screens as the main scene holds them: the services with the
// sound and card pool records, and the canvas with the level select and
// the level panel; a reader chosen in the Bible collection; a screen and an
// input driver that taps through the real hit testing.
class PlayScreensTest : public MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        root = CANVAS;
        backend = new RecordingAudioBackend();
        Platform::AudioBackend::Set(std::unique_ptr<Platform::AudioBackend>(backend));
        Platform::Localization::SetCurrentLanguage("English");
        Launch(SceneText(), 0);
        users = UserProfiles::LoadOrCreate();
        reader = users->front();
        UserProfiles::Choose(reader);
        Shared::DependencyInjection::InstanceLocator::Bind<GameMode>(GameMode::Bible, true);
        Step();
    }
    void TearDown() override
    {
        // Every error a test expects is checked and cleared by the test itself.
        EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
        MainSceneTest::TearDown();
    }

    static std::string SceneText()
    {
        std::string sounds;
        for (const char* id : {"ClickSFX", "CorrectSFX", "IncorrectSFX", "ZeroStarsSFX"}) {
            sounds += fmt::format(R"({{ "$type": "AudioObjectConfig", "id": "{0}", "audioType": "SFX", "volume": 0.8,
              "template": {{ "name": "{0}", "components": [ {{ "type": "AudioPlayer", "clip": "Sounds/{0}" }} ] }} }},)",
                                  id);
        }
        // As many cards in advance as the largest chapter has levels.
        std::string cards =
            R"({ "id": "LevelGridComponent", "template": "LevelGridComponent", "prePool": true, "prePoolAmount": 26 })";
        for (int look = 1; look <= 5; ++look) {
            cards += fmt::format(R"(, {{ "id": "LevelSelectTab{0}Component", "template": "LevelSelectTab{0}Component" }})", look);
        }
        return fmt::format(R"({{ "name": "MainScene", "children": [
          {{ "name": "Services", "components": [ {{ "type": "DatabaseService" }}, {{ "type": "AssetsLoaderService" }},
            {{ "type": "PoolFactory", "poolFactoryConfig": {{ "poolObjectsConfigs": [ {0} {1} ] }} }},
            {{ "type": "AudioService" }}, {{ "type": "ReadAloudService" }},
            {{ "type": "ListeningService" }} ] }},
          {{ "name": "Canvas", "components": [ {{ "type": "Canvas" }},
              {{ "type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 }},
              {{ "type": "LayoutRect" }},
              {{ "type": "ScreenStack", "screens": ["/Canvas/LevelSelectPanel", "/Canvas/LevelPanel", "/Canvas/GameModeSelectPanel"], "cover": "/Canvas/ScreenCover" }} ],
            "children": [ {{ "template": "Screens/LevelSelectPanel" }}, {{ "template": "Screens/LevelPanel" }},
              {{ "template": "Screens/GameModeSelectPanel" }},
              {{ "name": "ScreenCover", "active": false, "components": [ {{ "type": "LayoutRect" }},
                  {{ "type": "ImageWidget", "color": "#00000000" }} ] }} ] }} ] }})",
                           sounds, cards);
    }

    template <class T>
    T& Presenter(const std::string& path)
    {
        Platform::SceneObject* object = Find(path);
        EXPECT_TRUE(object) << path;
        return *object->GetComponent<T>();
    }
    LevelSelectPanelViewPresenter& levelSelect() { return Presenter<LevelSelectPanelViewPresenter>("LevelSelectPanel"); }
    LevelPanelViewPresenter& levelPanel() { return Presenter<LevelPanelViewPresenter>("LevelPanel"); }
    // The level panels of the three kinds.
    ImageSelectionLevelPanelViewPresenter& imagePanel()
    {
        return Presenter<ImageSelectionLevelPanelViewPresenter>("LevelPanel/Panel/Content/ImageSelectionLevelPanel");
    }
    TextSelectionLevelPanelViewPresenter& textPanel()
    {
        return Presenter<TextSelectionLevelPanelViewPresenter>("LevelPanel/Panel/Content/TextSelectionLevelPanel");
    }
    QuestionsLevelPanelViewPresenter& questionsPanel()
    {
        return Presenter<QuestionsLevelPanelViewPresenter>("LevelPanel/Panel/Content/QuestionsLevelPanel");
    }

    Platform::ScreenStack& screens() { return Platform::ScreenStack::Of(*Find("LevelSelectPanel")); }
    // Opens the level select as the menu does, and lets its opening settle.
    void OpenLevelSelect()
    {
        screens().Push<LevelSelectPanelViewPresenter>([](LevelSelectPanelViewPresenter& panel) { panel.Setup(); });
        Step(30);
    }
    // Opens the level panel on `level` as a level card does, and runs the frame that sets it up.
    void OpenLevelPanel(std::shared_ptr<Chapter> chapter, std::shared_ptr<Level> level, LevelPanelViewPresenter::LevelAction onComplete)
    {
        screens().Push<LevelPanelViewPresenter>([=](LevelPanelViewPresenter& panel) { panel.Setup(chapter, level, onComplete); });
        Step();
    }

    using MainSceneTest::Tap;
    void Tap(const Platform::Button* button)
    {
        ASSERT_TRUE(button);
        Tap(button->Owner());
    }

    // The card of level `number` of the shown chapter.
    LevelGridComponentViewPresenter* Card(int number)
    {
        for (auto& level : levelSelect().CurrentChapter()->Levels()) {
            if (level->Number() == number) {
                return levelSelect().CardOf(*level);
            }
        }
        return nullptr;
    }
    // Taps the card of level `number` (scrolled into view first) and lets the level panel open.
    void PlayLevel(int number)
    {
        auto* scroll = Find("LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>();
        int count = static_cast<int>(levelSelect().CurrentChapter()->Levels().size());
        scroll->SetVerticalNormalizedPosition(number * 2 > count ? 0.0f : 1.0f);
        scroll->SetVelocity({0.0f, 0.0f});
        Step(2);
        // Asked for after the scroll: a long chapter's grid reuses its cards as it scrolls.
        LevelGridComponentViewPresenter* card = Card(number);
        ASSERT_TRUE(card) << "no card for level " << number;
        Tap(card->Owner());
        Step(30);
    }

    int SavedStars(int chapter, int level) const
    {
        auto saved = Platform::JsonParse(SavedPreferences());
        if (!saved || !saved->contains("USERS")) {
            return -1;
        }
        std::vector<std::string> faults;
        bool isList = false;
        Users list = UserProfiles::FromText((*saved)["USERS"].get<std::string>(), faults, isList);
        if (list.empty()) {
            return -1;
        }
        const LevelStars* levels = nullptr;
        if (const ModeProgress* chapters = list.front()->Progress.Find(GameMode::Bible)) {
            if (const LevelStars* found = chapters->Find(chapter)) {
                levels = found;
            }
        }
        const int* stars = levels ? levels->Find(level) : nullptr;
        return stars ? *stars : -1;
    }
    void RecordBest(int chapter, int level, int stars) { reader->Progress[GameMode::Bible][chapter][level] = stars; }
    const int* ProgressEntry(int chapter, int level) const
    {
        const ModeProgress* chapters = reader->Progress.Find(GameMode::Bible);
        const LevelStars* levels = chapters ? chapters->Find(chapter) : nullptr;
        return levels ? levels->Find(level) : nullptr;
    }

    RecordingAudioBackend* backend = nullptr;
    std::shared_ptr<Users> users;
    std::shared_ptr<User> reader;
};

}  // namespace Testing
