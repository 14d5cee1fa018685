// SPDX-License-Identifier: GPL-3.0-or-later
// The first steps' levels played through the real level panel: a level of
// each kind from a small chapter of its own, touched as a child would.
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Model/Chapter.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/ViewPresenter/Components/LevelGridComponentViewPresenter.h"
#include "Scripts/ViewPresenter/Panels/ListenAndChooseLevelPanelViewPresenter.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

using Shared::Audio::ReadAloudMode;
using Shared::Audio::ReadAloudService;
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

    Platform::SilentSpeechBackend* speech = nullptr;
    std::shared_ptr<Chapter> chapter;
    int completed = 0;
};

constexpr const char* kLetters = R"([{"type": 3, "image": "sun", "say": "mmm", "response1": "m", "response2": "s", "response3": "a"}])";

// Nothing but the voice tells what to touch: it speaks as the level opens,
// even with reading aloud switched off, and the speaker says it again. What
// it says is never written on the screen.
TEST_F(FirstStepsTest, AListeningLevelSaysItsSoundWhenItOpensWhateverTheSettingAndTheSpeakerSaysItAgain)
{
    readAloud().SetMode(ReadAloudMode::Off);
    Open(kLetters);
    EXPECT_EQ(speech->LastRequest().text, "mmm");
    EXPECT_THAT(ShownTexts(), UnorderedElementsAre("m", "s", "a"));
    EXPECT_FALSE(Find(kListen + "/ListenPanel/Card/Say")->ActiveInHierarchy());
    EXPECT_FALSE(Find(kListen + "/OptionsPanel/PictureOptions")->ActiveInHierarchy());

    Platform::SpeechReader::Stop();
    speech->Speak({"", {}, 1.0, 1.0f});  // something else said meanwhile
    Tap(kListen + "/ListenPanel/Card/Speaker");
    EXPECT_EQ(speech->LastRequest().text, "mmm");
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
    EXPECT_EQ(speech->LastRequest().text, "mmm");
    Tap(TextOption("m"));
    EXPECT_TRUE(FinishCardShown());
    EXPECT_EQ(Best(1), 2);
}

TEST_F(FirstStepsTest, AListeningLevelWithPicturesShowsOnlyItsPictures)
{
    Open(R"([{"type": 3, "image": "moon", "say": "cat", "image1": "cat", "image2": "dog", "image3": "fish"}])");
    EXPECT_TRUE(Find(kListen + "/OptionsPanel/PictureOptions")->ActiveInHierarchy());
    EXPECT_FALSE(Find(kListen + "/OptionsPanel/TextOptions")->ActiveInHierarchy());
    std::vector<std::string> shown;
    for (const ImageSelectionOption& option : listenPanel().PictureOptions()) {
        if (option.Button()->Owner().ActiveInHierarchy()) {
            shown.push_back(option.Image()->Picture());
        }
    }
    EXPECT_THAT(shown, UnorderedElementsAre("FirstSteps/ChapterImages/Chapter1/cat", "FirstSteps/ChapterImages/Chapter1/dog",
                                            "FirstSteps/ChapterImages/Chapter1/fish"));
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

}  // namespace
