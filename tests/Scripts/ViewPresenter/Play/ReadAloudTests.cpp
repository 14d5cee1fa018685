// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using Platform::SceneObject;
using Shared::Audio::ReadAloudMode;
using Shared::Audio::ReadAloudService;

namespace {

// Paths below the canvas: the first belongs to level 1, the second to level 2, the third to level
// 3.
const std::string kImageCard = "LevelPanel/Panel/Content/ImageSelectionLevelPanel/StoryPanel/Card";
const std::string kAnswers = "LevelPanel/Panel/Content/TextSelectionLevelPanel/AnswersPanel/Answers";
const std::string kQuestions = "LevelPanel/Panel/Content/QuestionsLevelPanel";

// Chapter 1 of the Bible collection opens with a level of each kind:
// 1 pictures for a text, 2 texts for a picture, 3 a story with questions.
class ReadAloudTest : public Testing::PlayScreensTest {
protected:
    void SetUp() override
    {
        PlayScreensTest::SetUp();
        // Set takes ownership two lines down; this plain pointer only looks in, so it must not be
        // deleted here and is good only while that backend stays installed.
        speech = new Platform::SilentSpeechBackend();
        Platform::SpeechBackend::Set(std::unique_ptr<Platform::SpeechBackend>(speech));
        OpenLevelSelect();
    }
    ReadAloudService& reader() { return *Shared::DependencyInjection::InstanceLocator::Get<ReadAloudService>(); }
    Platform::TextLabel& Label(const std::string& path) { return Presenter<Platform::TextLabel>(path); }
    bool FinishCardShown() { return Find("LevelPanel/Panel/LevelFinishPanel")->ActiveInHierarchy(); }
    TextSelectionLevelPanelViewPresenter& textPanel()
    {
        return Presenter<TextSelectionLevelPanelViewPresenter>("LevelPanel/Panel/Content/TextSelectionLevelPanel");
    }
    // The words lit over `frames` frames, each once, in order.
    std::vector<std::string> LitWords(Platform::TextLabel& label, int frames)
    {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Step();
            std::string word = label.LitText();
            // Only the last entry is compared: a word lit for many frames is added once, but one
            // that returns after another word is added again.
            if (!word.empty() && (seen.empty() || seen.back() != word)) {
                seen.push_back(word);
            }
        }
        return seen;
    }
    // A tap in the middle of one word of a label, as drawn.
    void TapWord(Platform::TextLabel& label, const std::string& word)
    {
        // The first match counts, even inside a longer word. In "God made the whole world." the
        // word "world" starts at 19, so the range asked for is 19 to 24.
        std::size_t at = label.Text().find(word);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(at, std::string::npos) << word;
        auto rects = label.RangeRects(at, at + word.size());
        ASSERT_FALSE(rects.empty()) << word;
        screen->PointerDown(0, rects[0].Center());
        // The press gets a frame of its own before the release.
        Step();
        screen->PointerUp(0, rects[0].Center());
        Step();
    }

    Platform::SilentSpeechBackend* speech = nullptr;
};

TEST_F(ReadAloudTest, TheSpeakerReadsTheTextWordByWordAndASecondTapStopsIt)
{
    PlayLevel(1);
    Platform::TextLabel& story = Label(kImageCard + "/StoryText");
    ASSERT_EQ(story.Text().rfind("God made the whole world.", 0), 0u) << story.Text();
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());  // on tap only, by default

    Tap(kImageCard + "/Speaker");
    EXPECT_EQ(speech->LastRequest().text, story.Text());
    EXPECT_EQ(speech->LastRequest().voice.voice, "en");
    // The silent voice keeps the English voice's rate (112 words a minute):
    // five words in two and a half seconds.
    EXPECT_THAT(LitWords(story, 150), ::testing::ElementsAre("God", "made", "the", "whole", "world"));

    Tap(kImageCard + "/Speaker");
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());
    EXPECT_FALSE(story.Lit());
    EXPECT_FALSE(FinishCardShown());
}

// A finger that bounces touches the speaker twice in a tenth of a second or
// so: the voice goes on. A touch after the guard's time stops it.
TEST_F(ReadAloudTest, ABouncingSecondTouchOfTheSpeakerIsIgnoredAndALaterOneStops)
{
    PlayLevel(1);
    Platform::TextLabel& story = Label(kImageCard + "/StoryText");
    const Platform::SceneObject& speaker = *Find(kImageCard + "/Speaker");
    for (int bounceFrames : {3, 9, 20}) {  // 0.05, 0.15 and 0.33 s after the first touch
        SCOPED_TRACE(bounceFrames);
        TapAtOnce(speaker);
        ASSERT_TRUE(Platform::SpeechReader::IsReading(story));
        Step(bounceFrames);
        TapAtOnce(speaker);
        Step();
        EXPECT_TRUE(Platform::SpeechReader::IsReading(story));
        Step(30);  // half a second on: a deliberate touch
        TapAtOnce(speaker);
        Step();
        EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());
        Step(30);
    }
}

TEST_F(ReadAloudTest, AnAnswersSpeakerReadsItWithoutAnsweringAndAnotherTextReplacesIt)
{
    PlayLevel(2);
    Platform::TextLabel& first = Label(kAnswers + "/Answer1/Face/Text");
    Platform::TextLabel& second = Label(kAnswers + "/Answer2/Face/Text");
    Tap(kAnswers + "/Answer1/Face/Speaker");
    EXPECT_TRUE(Platform::SpeechReader::IsReading(first));
    Tap(kAnswers + "/Answer2/Face/Speaker");
    EXPECT_TRUE(Platform::SpeechReader::IsReading(second));
    EXPECT_FALSE(first.Lit());
    Step();
    EXPECT_FALSE(second.LitText().empty());
    // Nothing was answered: no sound of an answer, every answer still open.
    EXPECT_THAT(backend->played, ::testing::Not(::testing::Contains(::testing::AnyOf("CorrectSFX", "IncorrectSFX"))));
    for (const auto& option : textPanel().Options()) {
        EXPECT_TRUE(option.Button()->InteractableInHierarchy());
    }
    EXPECT_FALSE(FinishCardShown());

    // Leaving the level stops the voice.
    Tap("LevelPanel/Panel/Header/BackButton");
    // Half a second is allowed for leaving, so the voice need not stop at the tap itself.
    Step(30);
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());
}

TEST_F(ReadAloudTest, ATappedWordIsSaidAloneButADragOfTheStoryNeverSpeaks)
{
    PlayLevel(3);
    Platform::TextLabel& story = Label(kQuestions + "/RightPanel/Card/StoryScroll/Content");
    Step();
    TapWord(story, "garden");
    EXPECT_EQ(speech->LastRequest().text, "garden");
    EXPECT_EQ(story.LitText(), "garden");
    // One second outlasts a single word at the silent voice's pace, so the voice must have ended
    // by itself.
    Step(60);
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());

    // The utterance number also shows speech that began and ended during the drag, which
    // IsSpeaking afterwards would miss.
    std::uint64_t before = speech->Progress().utterance;
    auto error = driver->Drag("MainScene/Canvas/" + kQuestions + "/RightPanel/Card/StoryScroll/Content", {0.0f, 300.0f});
    ASSERT_FALSE(error) << *error;
    Step(10);
    EXPECT_EQ(speech->Progress().utterance, before);
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());
}

TEST_F(ReadAloudTest, OffHidesTheSpeakersAndAutomaticReadsTheTextAndEachQuestion)
{
    reader().SetMode(ReadAloudMode::Off);
    PlayLevel(1);
    EXPECT_FALSE(Find(kImageCard + "/Speaker")->ActiveSelf());
    TapWord(Label(kImageCard + "/StoryText"), "world");
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());
    Tap("LevelPanel/Panel/Header/BackButton");
    Step(30);

    // No speaker is tapped from here on: opening level 3 must start the story, and the Done button
    // must move the reading on to the question.
    reader().SetMode(ReadAloudMode::Automatic);
    PlayLevel(3);
    EXPECT_TRUE(Find(kQuestions + "/RightPanel/Speaker")->ActiveSelf());
    EXPECT_TRUE(Platform::SpeechReader::IsReading(Label(kQuestions + "/RightPanel/Card/StoryScroll/Content")));
    Tap(kQuestions + "/RightPanel/DoneButton");
    Platform::TextLabel& question = Label(kQuestions + "/LeftPanel/QuestionsPanel/QuestionText");
    EXPECT_TRUE(Platform::SpeechReader::IsReading(question));
    EXPECT_EQ(speech->LastRequest().text, question.Text());
}

// A browser loads its voices after the page starts: the speakers wait
// hidden while there is none, and show (on the open level too) once voices come.
TEST_F(ReadAloudTest, SpeakersHideWithoutAVoiceAndShowWhenVoicesArrive)
{
    Platform::SpeechBackend::Set(std::make_unique<Platform::SilentSpeechBackend>(false));
    speech = nullptr;
    PlayLevel(1);
    const SceneObject& speaker = *Find(kImageCard + "/Speaker");
    EXPECT_FALSE(speaker.ActiveSelf());

    Platform::SpeechBackend::Set(std::make_unique<Platform::SilentSpeechBackend>(true));
    Platform::SpeechBackend::AnnounceAvailabilityChanged();
    Step();
    EXPECT_TRUE(speaker.ActiveInHierarchy());

    // Read aloud switched off stays off, whatever voices come.
    reader().SetMode(ReadAloudMode::Off);
    Platform::SpeechBackend::AnnounceAvailabilityChanged();
    EXPECT_FALSE(speaker.ActiveSelf());
}

}  // namespace
