// SPDX-License-Identifier: GPL-3.0-or-later
// The real main scene from launch: a reader card, a level, the finish card,
// back; then a new run of the app on the same preferences.

#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/ImageSelectionLevel.h"
#include "Scripts/Model/LevelKinds.h"
#include "Platform/Ui/ImageWidget.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/ScrollView.h"
#include "Scripts/Commons/PlayHistory.h"
#include "Scripts/Commons/UserProfiles.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/ViewPresenter/Components/ImageSelectionOption.h"
#include "Scripts/ViewPresenter/Components/InputGuard.h"
#include "Scripts/ViewPresenter/Components/LevelGridComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Components/UserCardComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ImageSelectionLevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/LevelKindPanel.h"
#include "Scripts/ViewPresenter/Panels/LevelSelectPanelViewPresenter.h"
#include "tests/Support/MainSceneTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using Platform::SceneObject;
using Shared::DependencyInjection::InstanceLocator;

namespace {

// Drives the whole scene by taps and stepped frames, then checks what shows, what the profiles
// hold and what is saved. The tests start from ChooseFirstReader(), which leaves the level select
// open with a current chapter; CardOfLevel() and the chapter checks depend on that. Scrolling and
// tapping need a few steps before their result is read, so the order of Tap, Step and check
// matters. Stars are followed from the answered picture to the profile, to the card and, after a
// quit and Relaunch(), to the level read back. PlayingMusic() gives the music test its view of the
// audio service.
class PlayThroughTest : public Testing::MainSceneTest {
protected:
    void SetUp() override
    {
        MainSceneTest::SetUp();
        root = CANVAS;
        Launch();
    }
    // Looks the presenter up on each call instead of keeping it, so that after Relaunch() the
    // tests get the one in the new scene.
    LevelSelectPanelViewPresenter& levelSelect() { return *Find("LevelSelectPanel")->GetComponent<LevelSelectPanelViewPresenter>(); }

    // Taps the first reader card on the menu and waits for the level select.
    void ChooseFirstReader()
    {
        auto cards = Find("MenuPanel")->GetComponentsInChildren<UserCardComponentViewPresenter>();
        ASSERT_FALSE(cards.empty());
        Tap(cards.front()->Owner());
        Step(30);
        ASSERT_TRUE(Shown("LevelSelectPanel"));
    }
    // A disk that is full when the level is won: the finish card shows, the
    // parents are told once, and the stars reach the device with the next
    // save. The disk refuses `failing`: each write, or the commit that holds
    // the stars with their history row.
    void FinishOnAFullDisk(Platform::Preferences::Operation failing)
    {
        ChooseFirstReader();
        auto* scroll = Find("LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>();
        // 1.0 is the end of the list where the first levels are. The card of level 1 has to be in
        // view before it is tapped, and the steps after this let the list settle there.
        scroll->SetVerticalNormalizedPosition(1.0f);
        Step(2);
        Tap(CardOfLevel(1)->Owner());
        Step(30);
        auto* pictures = Find("LevelPanel/Panel/Content/ImageSelectionLevelPanel")->GetComponent<ImageSelectionLevelPanelViewPresenter>();
        // Taken before the failures start and before the answer, so that the comparison further
        // down shows that nothing of the finished level reached the device.
        std::string before = SavedPreferences();
        // Only the chosen operation gets the error code; 0 lets the others go ahead. The injection
        // stays in force until it is set to nullptr, so it covers the whole finish of the level.
        Platform::Preferences::SetFailureInjection([failing](Platform::Preferences::Operation operation, const std::string&) {
            return operation == failing ? 13 : 0;  // SQLITE_FULL
        });
        Tap(pictures->Options()[0].Button()->Owner());
        Step(10);
        EXPECT_TRUE(Shown("LevelPanel/Panel/LevelFinishPanel"));
        // The dialog hangs under DialogCanvas, not under the canvas that the test's root names, so
        // it is looked up from the engine by its full path.
        SceneObject* message = engine().Find("MainScene/DialogCanvas/MessagePanel/Panel");
        ASSERT_TRUE(message && message->ActiveInHierarchy());
        EXPECT_EQ(message->Find("Description")->GetComponent<Platform::TextLabel>()->Text(),
                  Platform::Localization::Term("saved_progress_not_saved"));
        // These stars come from the profile in memory. Being above zero here while the saved
        // preferences are unchanged is what proves that the win was kept although the save failed.
        int stars = UserProfiles::ProgressOf(*UserProfiles::List()->front(), GameMode::Bible, 1).at(1);
        EXPECT_GT(stars, 0);
        EXPECT_EQ(SavedPreferences(), before);
        EXPECT_THAT(PlayHistory::Open().Rows(UserProfiles::List()->front()->Identity), ::testing::IsEmpty());
        // The failure has to be logged as well as told, which is why this scenario does not end
        // with the check for an empty error log that other tests have.
        EXPECT_TRUE(log.HasError("could not be written"));

        // The disk has room again: the quit writes the stars kept in memory.
        Platform::Preferences::SetFailureInjection(nullptr);
        engine().SendAppQuit();
        Relaunch();
        ChooseFirstReader();
        // `stars` was read before the relaunch, so this compares the new run's level with what the
        // earlier run held only in memory until its quit.
        EXPECT_EQ(levelSelect().CurrentChapter()->Levels().front()->Progress(), stars);
    }
    // Searches by the level's own number, not its position, and only in the chapter that is open
    // now. Gives nullptr when that chapter has no such level.
    LevelGridComponentViewPresenter* CardOfLevel(int number)
    {
        for (auto& level : levelSelect().CurrentChapter()->Levels()) {
            if (level->Number() == number) {
                return levelSelect().CardOf(*level);
            }
        }
        return nullptr;
    }
    std::string SavedText()
    {
        return Platform::Preferences::Default().GetString(Shared::Persistence::DatabaseService::DATABASE_PLAYER_PREFS_KEY);
    }

    // The music players that are sounding now, by sound id.
    std::vector<std::string> PlayingMusic()
    {
        std::vector<std::string> playing;
        // Empty handles in the list are skipped. Names are not merged: two players of the same
        // music sounding together give two entries, and a comparison with a list of one fails.
        for (const auto& player : InstanceLocator::Get<Shared::Audio::AudioService>()->Bgms()) {
            if (player && player->GetComponent<Platform::AudioPlayer>()->IsPlaying()) {
                playing.push_back(player->Name());
            }
        }
        return playing;
    }
};

}  // namespace

TEST_F(PlayThroughTest, AChildPlaysALevelFromLaunchAndItsStarsSurviveARelaunch)
{
    // At launch only the menu shows, with the first reader, already saved.
    EXPECT_TRUE(Shown("MenuPanel"));
    for (const char* hidden : {"LevelSelectPanel", "LevelPanel", "OptionsPanel", "UserImagePanel", "GameModeSelectPanel"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    ASSERT_EQ(UserProfiles::List()->size(), 1u);
    // The quotes are part of the search, so only the whole quoted word matches, not a longer name
    // that contains it.
    EXPECT_NE(SavedPreferences().find("\"USERS\""), std::string::npos);

    ChooseFirstReader();
    EXPECT_EQ(InstanceLocator::Get<GameMode>(), GameMode::Bible);
    ASSERT_TRUE(levelSelect().CurrentChapter());
    EXPECT_EQ(levelSelect().CurrentChapter()->Number(), 1);

    // Level 1 of the Old Testament: pictures. The right one is always the first option.
    auto* scroll = Find("LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>();
    scroll->SetVerticalNormalizedPosition(1.0f);
    Step(2);
    LevelGridComponentViewPresenter* card = CardOfLevel(1);
    ASSERT_TRUE(card);
    Tap(card->Owner());
    Step(30);
    ASSERT_TRUE(Shown("LevelPanel/Panel/Content/ImageSelectionLevelPanel"));
    auto* pictures = Find("LevelPanel/Panel/Content/ImageSelectionLevelPanel")->GetComponent<ImageSelectionLevelPanelViewPresenter>();
    Tap(pictures->Options()[0].Button()->Owner());
    Step(10);
    ASSERT_TRUE(Shown("LevelPanel/Panel/LevelFinishPanel"));

    // Back to the level select: the card shows its stars.
    SceneObject* back = Find("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton");
    ASSERT_TRUE(back);
    Tap(*back);
    Step(30);
    EXPECT_FALSE(Shown("LevelPanel"));
    EXPECT_TRUE(Shown("LevelSelectPanel"));
    // The next two checks hold the profile's stars against the level in the chapter and the level
    // behind the card, so a finish that updates only one of them is caught.
    int stars = UserProfiles::ProgressOf(*UserProfiles::List()->front(), GameMode::Bible, 1).at(1);
    EXPECT_EQ(stars, levelSelect().CurrentChapter()->Levels().front()->GetAmountStars());
    EXPECT_EQ(CardOfLevel(1)->GetLevel()->Progress(), stars);

    // A new run of the app finds the reader and the stars.
    engine().SendAppQuit();
    Relaunch();
    EXPECT_TRUE(Shown("MenuPanel"));
    ChooseFirstReader();
    EXPECT_EQ(levelSelect().CurrentChapter()->Levels().front()->Progress(), stars);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Every kind of the kinds table, from the first card of its kind found in
// the shipped collections: its card opens the level panel on its own panel.
TEST_F(PlayThroughTest, ACardOfEveryKindOpensThePanelOfItsKind)
{
    ChooseFirstReader();
    auto* scroll = Find("LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>();
    for (const LevelKind& kind : LevelKinds::All()) {
        SCOPED_TRACE(kind.name);
        LevelGridComponentViewPresenter* card = nullptr;
        for (const auto& [name, mode] : Platform::EnumNames<GameMode>::names) {
            // The mode is bound before Setup(), which takes no argument, so the chapters and tabs
            // searched below are those of this collection.
            InstanceLocator::Bind<GameMode>(mode, true);
            levelSelect().Setup();
            Step(2);
            // The search ends at the first match: the inner break leaves the levels, `!card` stops
            // the tabs, and the check after this loop leaves the collections.
            for (std::size_t tab = 0; !card && tab < levelSelect().Tabs().size(); ++tab) {
                Tap(levelSelect().Tabs()[tab]->Owner());
                Step(2);
                // Read after the tab was tapped, because the tap changes which chapter is current.
                const auto& levels = levelSelect().CurrentChapter()->Levels();
                for (std::size_t i = 0; i < levels.size(); ++i) {
                    if (levels[i]->Type() == kind.type) {
                        // Picks the end of the list nearer the level. With 10 levels, index 4
                        // gives 8 >= 10, false, so 1.0, the start; index 5 gives 10 >= 10, true,
                        // so 0.0, the end.
                        scroll->SetVerticalNormalizedPosition(i * 2 >= levels.size() ? 0.0f : 1.0f);
                        // Any speed left from earlier scrolling would carry the list away from the
                        // position just set.
                        scroll->SetVelocity({0.0f, 0.0f});
                        Step(2);
                        card = levelSelect().CardOf(*levels[i]);
                        break;
                    }
                }
            }
            if (card) {
                break;
            }
        }
        ASSERT_TRUE(card) << "no collection ships a level of the kind";
        Tap(card->Owner());
        Step(30);
        ASSERT_TRUE(Shown("LevelPanel"));
        std::vector<LevelType> shown;
        for (LevelKindPanel* panel : Find("LevelPanel/Panel/Content")->GetComponentsInChildren<LevelKindPanel>()) {
            shown.push_back(panel->Kind());
        }
        // The whole list is compared, so a second kind's panel found beside the right one fails as
        // much as a wrong one.
        EXPECT_EQ(shown, std::vector<LevelType>{kind.type});
        Tap(*Find("LevelPanel/Panel/Header/BackButton"));
        Step(30);
        // Fatal, because the next kind's search taps the level select's tabs and needs the level
        // panel out of the way.
        ASSERT_FALSE(Shown("LevelPanel"));
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PlayThroughTest, TheLevelSelectOpensTheCollectionChooser)
{
    ChooseFirstReader();
    SceneObject* collections = Find("LevelSelectPanel/Panel/Header/CollectionsButton");
    ASSERT_TRUE(collections);
    // Kept across the choice below, so the later check sees the same widget change its picture.
    auto* header = collections->Find("Picture")->GetComponent<Platform::ImageWidget>();
    EXPECT_EQ(header->Picture(), "Pictures/MenuBible");
    Tap(*collections);
    Step(30);
    ASSERT_TRUE(Shown("GameModeSelectPanel"));
    // Each collection is named under its picture.
    std::set<std::string> names;
    for (const char* item : {"BasicPrimerItem", "AnimalsItem", "CountriesItem", "BibleItem"}) {
        SceneObject* name = Find(std::string("GameModeSelectPanel/Panel/Items/") + item + "/Name");
        ASSERT_TRUE(name && name->ActiveInHierarchy()) << item;
        const std::string& text = name->GetComponent<Platform::TextLabel>()->Text();
        // rfind from position 0 matches only at the start: a label still showing its key gives 0,
        // a translated one gives npos.
        EXPECT_EQ(text.rfind("game_mode_", 0), std::string::npos) << item << " shows its key";
        names.insert(text);
    }
    // A set drops duplicates, so four entries mean that no two collections share a name.
    EXPECT_EQ(names.size(), 4u);
    Tap(*Find("GameModeSelectPanel/Panel/Items/AnimalsItem"));
    Step(30);
    EXPECT_EQ(InstanceLocator::Get<GameMode>(), GameMode::Animals);
    // The header shows the collection being played.
    EXPECT_EQ(header->Picture(), "Animals/ChapterImages/Chapter1/cat");
    EXPECT_TRUE(Shown("LevelSelectPanel"));
    ASSERT_TRUE(levelSelect().CurrentChapter());
    EXPECT_EQ(levelSelect().Tabs().size(), 2u);  // Animals has two chapters
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PlayThroughTest, SpanishRelabelsTheScreensAndTheLevelSelectReadsTheSpanishChapters)
{
    // The language is set before the reader is chosen, so the level select opens with it already
    // in force.
    ASSERT_TRUE(Platform::Localization::SetCurrentLanguage("Español"));
    Step(2);
    ChooseFirstReader();
    auto text = Platform::Resources::LoadText("Bible/Chapters/Spanish");
    ASSERT_TRUE(text);
    auto spanish = Platform::Json::parse(*text);
    auto& first = levelSelect().CurrentChapter()->Levels().front();
    auto* pictures = dynamic_cast<const ImageSelectionLevel*>(first.get());
    ASSERT_TRUE(pictures);
    // The expected story is read from the shipped chapters file, so rewording it there does not
    // break the test.
    EXPECT_EQ(pictures->Story(), spanish["chapter1"][0]["story"].get<std::string>());
    EXPECT_EQ(levelSelect().Tabs().front()->Owner().GetComponentInChildren<Platform::TextLabel>()->Text(),
              Platform::Localization::Term("old_testament"));
    // Without this, the label check above would also pass if the term had stayed in English.
    EXPECT_NE(Platform::Localization::Term("old_testament"), "Old Testament");
}

TEST_F(PlayThroughTest, AFullDiskAtTheFinishBreaksNoPlayAndTheStarsAreSavedLater)
{
    FinishOnAFullDisk(Platform::Preferences::Operation::Write);
}

// Here the writes themselves succeed and only the commit is refused, so the unchanged preferences
// and the empty history show that neither half was kept.
TEST_F(PlayThroughTest, AFailedCommitAtTheFinishIsToldAndTheStarsAreSavedLater)
{
    FinishOnAFullDisk(Platform::Preferences::Operation::Commit);
}

TEST_F(PlayThroughTest, TheMenuHasItsMusicAndPlayingHasAnotherThatGoesOnWithoutARestart)
{
    using Music = std::vector<std::string>;
    EXPECT_EQ(PlayingMusic(), Music{"MenuBGM"});

    ChooseFirstReader();
    EXPECT_EQ(PlayingMusic(), Music{"PlayBGM"});
    // The player's address is kept because its name cannot tell music that went on from a new
    // player started with the same sound.
    const SceneObject* playMusic = InstanceLocator::Get<Shared::Audio::AudioService>()->Bgms().back().Get();

    // A level keeps the same music running: the same player, never started again.
    Find("LevelSelectPanel/Panel/Grid")->GetComponent<Platform::ScrollView>()->SetVerticalNormalizedPosition(1.0f);
    Step(2);
    Tap(CardOfLevel(1)->Owner());
    Step(30);
    ASSERT_TRUE(Shown("LevelPanel"));
    EXPECT_EQ(PlayingMusic(), Music{"PlayBGM"});
    EXPECT_EQ(InstanceLocator::Get<Shared::Audio::AudioService>()->Bgms().back().Get(), playMusic);
    Tap(*Find("LevelPanel/Panel/Header/BackButton"));
    Step(30);
    ASSERT_FALSE(Shown("LevelPanel"));
    EXPECT_EQ(PlayingMusic(), Music{"PlayBGM"});
    EXPECT_EQ(InstanceLocator::Get<Shared::Audio::AudioService>()->Bgms().back().Get(), playMusic);

    // Leaving the level select for the menu brings the menu's music back.
    Tap(*Find("LevelSelectPanel/Panel/Header/BackButton"));
    Step(30);
    ASSERT_FALSE(Shown("LevelSelectPanel"));
    EXPECT_EQ(PlayingMusic(), Music{"MenuBGM"});
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}
