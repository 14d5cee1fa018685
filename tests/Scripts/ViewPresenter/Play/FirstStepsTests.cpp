// SPDX-License-Identifier: GPL-3.0-or-later
// The first steps' levels played through the real level panel: a level of
// each kind from a small chapter of its own, touched as a child would.
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/FocusNavigator.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Resources/Resources.h"
#include "Scripts/Commons/Constants.h"
#include "Scripts/Commons/ResourcePaths.h"
#include "Scripts/Model/Chapter.h"
#include "Scripts/Model/TilesLevel.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/ViewPresenter/Components/LevelGridComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/BuildWordLevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ListenAndChooseLevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/SoundAndRhymeLevelPanelViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/WordOrderLevelPanelViewPresenter.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

using Shared::Audio::ReadAloudMode;
using Shared::Audio::ReadAloudService;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

const std::string kListen = "LevelPanel/Panel/Content/ListenAndChooseLevelPanel";

class FirstStepsTest : public Testing::PlayScreensTest {
protected:
    void SetUp() override
    {
        PlayScreensTest::SetUp();
        UseVoice(true);
        Shared::DependencyInjection::InstanceLocator::Bind<GameMode>(GameMode::FirstSteps, true);
    }
    void UseVoice(bool available)
    {
        speech = new Platform::SilentSpeechBackend(available);
        Platform::SpeechBackend::Set(std::unique_ptr<Platform::SpeechBackend>(speech));
    }
    ReadAloudService& readAloud() { return *Shared::DependencyInjection::InstanceLocator::Get<ReadAloudService>(); }

    // Opens level `number` of a chapter made of `levels` (a JSON array), noting each end of it.
    void Open(const std::string& levels, int number = 1)
    {
        chapter = std::make_shared<Chapter>(1, Platform::Json::parse(levels), ChapterProgress{});
        OpenLevelPanel(chapter, chapter->Levels()[static_cast<std::size_t>(number - 1)], [this](const std::shared_ptr<Level>&) { ++completed; });
        Settle();
    }
    bool FinishCardShown() { return Find("LevelPanel/Panel/LevelFinishPanel")->ActiveInHierarchy(); }
    int Best(int level)
    {
        ChapterProgress progress = UserProfiles::ProgressOf(*reader, GameMode::FirstSteps, 1);
        auto found = progress.find(level);
        return found == progress.end() ? -1 : found->second;
    }

    ListenAndChooseLevelPanelViewPresenter& listenPanel() { return Presenter<ListenAndChooseLevelPanelViewPresenter>(kListen); }
    // The shown text option that reads `text`.
    const Platform::Button* TextOption(const std::string& text)
    {
        for (const TextSelectionOption& option : listenPanel().TextOptions()) {
            if (option.Button()->Owner().ActiveInHierarchy() && option.Text()->Text() == text) {
                return option.Button();
            }
        }
        ADD_FAILURE() << "no option " << text;
        return nullptr;
    }
    std::vector<std::string> ShownTexts()
    {
        std::vector<std::string> texts;
        for (const TextSelectionOption& option : listenPanel().TextOptions()) {
            if (option.Button()->Owner().ActiveInHierarchy()) {
                texts.push_back(option.Text()->Text());
            }
        }
        return texts;
    }

    TilesLevelPanel& tilesPanel(const std::string& name) { return Presenter<TilesLevelPanel>("LevelPanel/Panel/Content/" + name); }
    // The first tile in the tray that reads `text`.
    TileComponentViewPresenter* TileOf(TilesLevelPanel& panel, const std::string& text)
    {
        for (auto& tile : panel.Tiles()) {
            if (tile->Owner().ActiveInHierarchy() && tile->Slot() == 0 && tile->Text() == text) {
                return tile.Get();
            }
        }
        ADD_FAILURE() << "no tile " << text << " in the tray";
        return nullptr;
    }
    std::vector<std::string> Tray(TilesLevelPanel& panel)
    {
        std::vector<std::string> texts;
        for (auto& tile : panel.Tiles()) {
            if (tile->Owner().ActiveInHierarchy()) {
                texts.push_back(tile->Text());
            }
        }
        return texts;
    }
    std::vector<std::string> SlotTexts(TilesLevelPanel& panel)
    {
        std::vector<std::string> texts;
        for (const TileSlot& slot : panel.Slots()) {
            if (slot.Object().ActiveInHierarchy()) {
                texts.push_back(slot.Text()->Text());
            }
        }
        return texts;
    }

    Platform::SilentSpeechBackend* speech = nullptr;
    std::shared_ptr<Chapter> chapter;
    int completed = 0;
};

constexpr const char* kLetters = R"([{"type": 3, "image": "ear", "say": "mmm", "response1": "m", "response2": "s", "response3": "a"}])";
// What the English voice is given for "mmm": its lexicon holds the sound
// instead of spelling out the letter's name three times.
constexpr const char* kHeldM = "[[m::]]";

// Nothing but the voice tells what to touch: it speaks as the level opens,
// even with reading aloud switched off, and the speaker says it again. What
// it says is never written on the screen.
TEST_F(FirstStepsTest, AListeningLevelSaysItsSoundWhenItOpensWhateverTheSettingAndTheSpeakerSaysItAgain)
{
    readAloud().SetMode(ReadAloudMode::Off);
    Open(kLetters);
    EXPECT_EQ(speech->LastRequest().text, kHeldM);
    EXPECT_THAT(ShownTexts(), UnorderedElementsAre("m", "s", "a"));
    EXPECT_FALSE(Find(kListen + "/ListenPanel/Card/Say")->ActiveInHierarchy());
    EXPECT_FALSE(Find(kListen + "/OptionsPanel/PictureOptions")->ActiveInHierarchy());

    Platform::SpeechReader::Stop();
    speech->Speak({"", {}, 1.0, 1.0f});  // something else said meanwhile
    Tap(kListen + "/ListenPanel/Card/Speaker");
    EXPECT_EQ(speech->LastRequest().text, kHeldM);
    EXPECT_TRUE(Platform::SpeechReader::IsSpeaking());
    EXPECT_FALSE(FinishCardShown());
}

// Each wrong option costs a star and is switched off; the right one ends the
// play, once, however quickly it is touched again; the best is kept.
TEST_F(FirstStepsTest, AListeningLevelIsScoredByItsWrongTouchesAndEndsOnceAtTheRightOne)
{
    Open(kLetters);
    Tap(TextOption("s"));
    EXPECT_FALSE(TextOption("s")->InteractableInHierarchy());
    EXPECT_FALSE(FinishCardShown());
    const Platform::Button* right = TextOption("m");
    Settle();
    TapAtOnce(right->Owner());
    TapAtOnce(right->Owner());
    Settle();
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Best(1), 1);

    // Played again without a wrong touch: both stars, kept over the one.
    Tap("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/RestartButton");
    EXPECT_FALSE(FinishCardShown());
    EXPECT_EQ(speech->LastRequest().text, kHeldM);
    Tap(TextOption("m"));
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(Best(1), 2);
}

TEST_F(FirstStepsTest, AListeningLevelWithPicturesShowsOnlyItsPictures)
{
    Open(R"([{"type": 3, "image": "ear", "say": "pig", "image1": "pig", "image2": "sock", "image3": "tent"}])");
    EXPECT_TRUE(Find(kListen + "/OptionsPanel/PictureOptions")->ActiveInHierarchy());
    EXPECT_FALSE(Find(kListen + "/OptionsPanel/TextOptions")->ActiveInHierarchy());
    std::vector<std::string> shown;
    for (const ImageSelectionOption& option : listenPanel().PictureOptions()) {
        if (option.Button()->Owner().ActiveInHierarchy()) {
            shown.push_back(option.Image()->Picture());
        }
    }
    EXPECT_THAT(shown, UnorderedElementsAre("FirstSteps/ChapterImages/Chapter1/pig", "FirstSteps/ChapterImages/Chapter1/sock",
                                            "FirstSteps/ChapterImages/Chapter1/tent"));
    // The right picture is the content's first, wherever it was dealt.
    Tap(listenPanel().PictureOptions().front().Button());
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(Best(1), 2);
}

// Without a voice a listening level cannot be played: its card says so and
// stays closed, whatever the next-level button would offer.
TEST_F(FirstStepsTest, WithoutAVoiceTheListeningLevelsCardsSaySoAndStayClosed)
{
    for (bool voice : {true, false}) {
        SCOPED_TRACE(voice ? "with a voice" : "without one");
        UseVoice(voice);
        OpenLevelSelect();
        std::shared_ptr<Level> listening;
        for (auto& level : levelSelect().CurrentChapter()->Levels()) {
            if (level->Type() == LevelType::ListenAndChoose) {
                listening = level;
                break;
            }
        }
        ASSERT_TRUE(listening) << "the first steps' first chapter has a listening level";
        LevelGridComponentViewPresenter* card = levelSelect().CardOf(*listening);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->Closed(), !voice);
        EXPECT_EQ(card->Owner().Find("NoVoice")->ActiveInHierarchy(), !voice);
        EXPECT_EQ(card->Owner().Find("Stars")->ActiveInHierarchy(), voice);
        if (!voice) {
            EXPECT_EQ(card->Owner().Find("NoVoice/Text")->GetComponent<Platform::TextLabel>()->Text(), "Needs a voice");
        }
        Tap(card->Owner());
        EXPECT_EQ(Find("LevelPanel")->ActiveInHierarchy(), voice);
        if (voice) {
            Tap("LevelPanel/Panel/Header/BackButton");
        }
        Tap("LevelSelectPanel/Panel/Header/BackButton");
    }
}

// Each picture's speaker says its word whatever the setting, and answers
// nothing; the question names the key word in the reader's language.
TEST_F(FirstStepsTest, FirstSoundAndRhymeNamesEachPictureOnItsSpeakerAndTheRightPictureEndsIt)
{
    readAloud().SetMode(ReadAloudMode::Off);
    Open(R"([{"type": 4, "task": "rhyme", "word": "cat", "image": "cat", "image1": "moon", "name1": "hat",
              "image2": "dog", "name2": "dog", "image3": "fish", "name3": "fish"}])");
    auto& panel = Presenter<SoundAndRhymeLevelPanelViewPresenter>("LevelPanel/Panel/Content/SoundAndRhymeLevelPanel");
    EXPECT_EQ(Presenter<Platform::TextLabel>("LevelPanel/Panel/Content/SoundAndRhymeLevelPanel/QuestionPanel/Card/Question").Text(),
              "Which one rhymes with cat?");
    const NamedPictureOption& right = panel.Options().front();
    EXPECT_FALSE(right.Name()->Owner().ActiveInHierarchy());
    Tap(right.Speaker()->Owner());
    EXPECT_EQ(speech->LastRequest().text, "hat");
    EXPECT_FALSE(FinishCardShown());
    EXPECT_TRUE(right.Button()->InteractableInHierarchy());
    Tap(right.Button()->Owner());
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(Best(1), 2);

    // Without a voice the speakers go; the level still plays.
    UseVoice(false);
    Tap("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/RestartButton");
    for (const NamedPictureOption& option : panel.Options()) {
        EXPECT_FALSE(option.Speaker()->Owner().ActiveInHierarchy());
    }
}

// The tile for the next slot goes there; any other shakes, stays in the tray
// and costs a star, once however quickly it is touched twice. Built, the
// word is read aloud before the finish card.
TEST_F(FirstStepsTest, BuildTheWordPlacesTheRightTileAndAWrongOneShakesBackAtTheCostOfAStar)
{
    Open(R"([{"type": 5, "image": "sun", "word": "sun", "tiles": ["s", "u", "n"]}])");
    TilesLevelPanel& panel = tilesPanel("BuildWordLevelPanel");
    EXPECT_THAT(Tray(panel), UnorderedElementsAre("s", "u", "n"));
    EXPECT_NE(Tray(panel), (std::vector<std::string>{"s", "u", "n"})) << "the tray is never dealt in the right order";
    EXPECT_THAT(SlotTexts(panel), ElementsAre("", "", ""));

    Tap(TileOf(panel, "s")->Owner());
    EXPECT_EQ(TileOf(panel, "u")->Slot(), 0);
    TileComponentViewPresenter* wrong = TileOf(panel, "n");
    TapAtOnce(wrong->Owner());
    TapAtOnce(wrong->Owner());
    Settle();
    EXPECT_EQ(wrong->Slot(), 0);
    EXPECT_TRUE(wrong->Button()->InteractableInHierarchy());
    EXPECT_THAT(SlotTexts(panel), ElementsAre("s", "", ""));

    Tap(TileOf(panel, "u")->Owner());
    Tap(TileOf(panel, "n")->Owner());
    EXPECT_THAT(SlotTexts(panel), ElementsAre("s", "u", "n"));
    EXPECT_EQ(speech->LastRequest().text, "sun");
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Best(1), 2);
}

// From the keyboard alone: Tab brings the ring to a tile, Enter puts it in
// its slot; a placed tile is no longer in the ring.
TEST_F(FirstStepsTest, TheTilesArePlayedFromTheKeyboard)
{
    Open(R"([{"type": 5, "image": "sun", "word": "sun", "tiles": ["s", "u", "n"]}])");
    TilesLevelPanel& panel = tilesPanel("BuildWordLevelPanel");
    for (const char* letter : {"s", "u", "n"}) {
        SCOPED_TRACE(letter);
        const TileComponentViewPresenter* tile = TileOf(panel, letter);
        ASSERT_TRUE(tile);
        Settle();
        for (int i = 0; i < 30 && screen->Navigator().Focused() != tile->Button(); ++i) {
            driver->Press(Platform::Key::Tab);
            Step();
        }
        ASSERT_EQ(screen->Navigator().Focused(), tile->Button()) << "Tab never reaches the tile";
        driver->Press(Platform::Key::Enter);
        Step(2);
        EXPECT_GT(tile->Slot(), 0);
    }
    Settle();
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(Best(1), 3);
}

// Tiles alike are one: either "ma" fits the first slot, and the other the second.
TEST_F(FirstStepsTest, TilesWithTheSameTextFitEitherSlot)
{
    Open(R"([{"type": 5, "image": "cat", "word": "mama", "tiles": ["ma", "ma"]}])");
    TilesLevelPanel& panel = tilesPanel("BuildWordLevelPanel");
    Tap(panel.Tiles()[1]->Owner());
    Tap(panel.Tiles()[0]->Owner());
    EXPECT_EQ(panel.Tiles()[1]->Slot(), 1);
    EXPECT_EQ(panel.Tiles()[0]->Slot(), 2);
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(Best(1), 3);
}

// A sentence's words, read as one sentence once built; with reading aloud
// off it is shown and not heard.
TEST_F(FirstStepsTest, PutTheWordsInOrderBuildsTheSentence)
{
    readAloud().SetMode(ReadAloudMode::Off);
    Open(R"([{"type": 6, "image": "dog", "sentence": "The dog sits.", "tiles": ["The", "dog", "sits."]}])");
    TilesLevelPanel& panel = tilesPanel("WordOrderLevelPanel");
    speech->Speak({"before", {}, 1.0, 1.0f});
    for (const char* word : {"The", "sits.", "dog", "sits."}) {
        Tap(TileOf(panel, word)->Owner());
    }
    EXPECT_THAT(SlotTexts(panel), ElementsAre("The", "dog", "sits."));
    EXPECT_EQ(speech->LastRequest().text, "before");
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(Best(1), 2);
}

// The shipped first steps from the level select, in every language they are
// written in: every level of the first chapter played to its full stars by
// touching what a reader who knows would touch.
TEST_F(FirstStepsTest, EveryLevelOfTheFirstChapterIsPlayedToItsEndInEveryLanguageWritten)
{
    int languages = 0;
    for (const Platform::InterfaceLanguage& language : Constants::LANGUAGES) {
        if (!Platform::Resources::LoadText(ResourcePaths::ChaptersFile(GameMode::FirstSteps, language.name))) {
            continue;  // not yet written in it (the content checker says which)
        }
        SCOPED_TRACE(language.name);
        ++languages;
        ASSERT_TRUE(Platform::Localization::SetCurrentLanguage(language.name));
        OpenLevelSelect();
        ASSERT_TRUE(levelSelect().CurrentChapter());
        const auto levels = levelSelect().CurrentChapter()->Levels();
        ASSERT_FALSE(levels.empty());
        for (const auto& level : levels) {
            SCOPED_TRACE(fmt::format("level {} ({})", level->Number(), LevelTypeName(level->Type())));
            PlayLevel(level->Number());
            ASSERT_EQ(levelPanel().CurrentLevel(), level);
            switch (level->Type()) {
            case LevelType::ListenAndChoose:
                EXPECT_FALSE(speech->LastRequest().text.empty());
                if (std::dynamic_pointer_cast<ListenAndChooseLevel>(level)->ShowsPictures()) {
                    Tap(listenPanel().PictureOptions().front().Button());
                } else {
                    Tap(listenPanel().TextOptions().front().Button());
                }
                break;
            case LevelType::SoundAndRhyme:
                Tap(Presenter<SoundAndRhymeLevelPanelViewPresenter>("LevelPanel/Panel/Content/SoundAndRhymeLevelPanel").Options().front().Button());
                break;
            case LevelType::BuildWord:
            case LevelType::WordOrder: {
                TilesLevelPanel& panel = tilesPanel(level->Type() == LevelType::BuildWord ? "BuildWordLevelPanel" : "WordOrderLevelPanel");
                for (const std::string& text : std::dynamic_pointer_cast<TilesLevel>(level)->Tiles()) {
                    TileComponentViewPresenter* tile = TileOf(panel, text);
                    ASSERT_TRUE(tile);
                    Tap(tile->Owner());
                }
                break;
            }
            case LevelType::ImageSelection:
                Tap(imagePanel().Options().front().Button());
                break;
            case LevelType::TextSelection:
                Tap(textPanel().Options().front().Button());
                break;
            default:
                FAIL() << "a kind this play-through cannot play";
            }
            ASSERT_TRUE(FinishCardShown());
            EXPECT_EQ(Best(level->Number()), level->GetAmountStars());
            Tap("LevelPanel/Panel/LevelFinishPanel/Panel/Card/Buttons/LevelSelectButton");
            Settle();
        }
        Tap("LevelSelectPanel/Panel/Header/BackButton");
        Settle();
        reader->Progress = {};
    }
    EXPECT_GE(languages, 1) << "the first steps are written in no language";
    std::cout << "first steps played in " << languages << " languages\n";
}

}  // namespace
