// SPDX-License-Identifier: GPL-3.0-or-later
// "Listen to me read" on a level, with a listener the test drives: what it
// heard and when, as the recogniser would report it.

#include "Platform/Listening/ReadingListener.h"
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Commons/ReadingHistory.h"
#include "Scripts/ViewPresenter/Components/ListeningService.h"
#include "tests/Scripts/ViewPresenter/Play/PlayTestSupport.h"

#include <gmock/gmock.h>

namespace {

// Drives reading aloud on level 1 through a listener that hears only what the test tells it. The
// fixture installs that listener and a silent voice, then opens the level select. A test turns the
// service on, taps the microphone, writes words and times into the listener's progress, and steps
// a frame so that the service acts on them. The listener's clock moves only when a test sets it,
// so stepping frames lets the voice finish without adding silence. The checks then read the
// label's marks and lit word, the mute flag and the stored result.
class ScriptedListener final : public Platform::ReadingListener {
public:
    bool HasModel(const std::string& model, std::string& why) override
    {
        // The reason is filled in even when the answer is true, so the return value alone tells
        // whether the model exists.
        why = "no model for " + model;
        return model == "en-us";
    }
    std::uint64_t Listen(const Platform::ListenRequest& asked) override
    {
        request = asked;
        // Starting afresh drops the words, clock and failure of the previous reading, so one
        // listener can serve several readings in a test.
        progress = {};
        progress.session = ++session;
        progress.listening = true;
        progress.ready = true;
        progress.checkable.assign(asked.words.size(), true);
        return session;
    }
    void Resume(std::size_t from) override { resumedFrom = from; }
    void SetMuted(bool value) override { muted = value; }
    void Stop() override { progress.listening = false; }
    Platform::ListeningProgress Progress() override { return progress; }

    // Moves the clock and the last voice together, so silence starts again from zero at each word.
    // Setting only progress.seconds afterwards makes a silence.
    void Hear(std::size_t position, double seconds)
    {
        progress.words.push_back({position, seconds});
        progress.seconds = progress.lastVoice = seconds;
    }

    Platform::ListenRequest request;
    Platform::ListeningProgress progress;
    std::uint64_t session = 100;
    // Empty until Resume is called, which tells "never resumed" from "resumed at word 0".
    std::optional<std::size_t> resumedFrom;
    bool muted = false;
};

const std::string kCard = "LevelPanel/Panel/Content/ImageSelectionLevelPanel/StoryPanel/Card";

class ListenTest : public Testing::PlayScreensTest {
protected:
    void SetUp() override
    {
        PlayScreensTest::SetUp();
        listener = new ScriptedListener();
        // The unique_ptr hands over ownership; the raw pointer stays behind so that tests can
        // drive the listener, and must not be used after TearDown replaces it.
        Platform::ReadingListener::Set(std::unique_ptr<Platform::ReadingListener>(listener));
        Platform::SpeechBackend::Set(std::make_unique<Platform::SilentSpeechBackend>());
        OpenLevelSelect();
    }
    void TearDown() override
    {
        Platform::ReadingListener::Set(nullptr);
        PlayScreensTest::TearDown();
    }
    ListeningService& service() { return *Shared::DependencyInjection::InstanceLocator::Get<ListeningService>(); }
    Platform::TextLabel& story() { return Presenter<Platform::TextLabel>(kCard + "/StoryText"); }
    bool MicrophoneShown() { return Find(kCard + "/Microphone")->ActiveInHierarchy(); }
    std::vector<std::string> Marked()
    {
        std::vector<std::string> words;
        // Marks are begin and end offsets into the text, while substr wants a length, hence end -
        // begin.
        for (auto [begin, end] : story().Marks()) {
            words.push_back(story().Text().substr(begin, end - begin));
        }
        return words;
    }

    ScriptedListener* listener = nullptr;
};

TEST_F(ListenTest, OffByDefaultAndOnlyWithAModelForTheLanguage)
{
    PlayLevel(1);
    EXPECT_FALSE(service().IsOn());
    EXPECT_FALSE(MicrophoneShown());
    Tap("LevelPanel/Panel/Header/BackButton");
    Step(30);

    service().SetOn(true);
    PlayLevel(1);
    EXPECT_TRUE(MicrophoneShown());
    Tap("LevelPanel/Panel/Header/BackButton");
    Step(30);

    // German names a model that is not installed: no button, and one line says why.
    Platform::Localization::SetCurrentLanguage("German");
    OpenLevelSelect();
    PlayLevel(1);
    EXPECT_FALSE(MicrophoneShown());
    EXPECT_FALSE(service().CanListen());
}

// "God made the whole world. He made the big, bright sun to shine all day long."
TEST_F(ListenTest, WordsReadTurnTheReadColourTheStuckWordIsSaidAndTheEndCountsTheWords)
{
    service().SetOn(true);
    PlayLevel(1);
    Tap(kCard + "/Microphone");
    ASSERT_TRUE(service().IsListening(story()));
    ASSERT_EQ(listener->request.model, "en-us");
    EXPECT_EQ(listener->request.words.size(), 16u);
    EXPECT_EQ(listener->request.words[8], "big");
    // Positions count from 0 across both sentences: "God" to "world" are 0 to 4, so "He" starts
    // the second at 5.
    EXPECT_EQ(listener->request.sentenceStarts, (std::vector<std::size_t>{0, 5}));
    EXPECT_EQ(story().LitText(), "God") << "the expected word is marked";

    // The four words fall at 1.0, 1.4, 1.8 and 2.2 seconds, so a clock of 5.3 later means 3.1
    // seconds of silence.
    for (std::size_t i = 0; i < 4; ++i) {
        listener->Hear(i, 1.0 + 0.4 * static_cast<double>(i));
    }
    Step();
    EXPECT_THAT(Marked(), ::testing::ElementsAre("God", "made", "the", "whole"));
    EXPECT_EQ(story().LitText(), "world");

    // Three seconds of silence on "world": the voice says it, the child's
    // microphone is not heard meanwhile, and the reader goes on after it.
    listener->progress.seconds = 5.3;
    Step();
    EXPECT_TRUE(Platform::SpeechReader::IsReading(story()));
    EXPECT_EQ(story().LitText(), "world");
    EXPECT_TRUE(listener->muted);
    // "world" is word 4, so listening resumes at 5 and the helped word is not expected again.
    EXPECT_EQ(listener->resumedFrom, 5u);
    Step(60);
    EXPECT_FALSE(listener->muted);
    EXPECT_EQ(story().LitText(), "He");

    // "big" is skipped; the rest is read.
    for (std::size_t i = 5; i < 16; ++i) {
        if (i != 8) {
            listener->Hear(i, 6.0 + 0.4 * static_cast<double>(i));
        }
    }
    Step(2);
    EXPECT_FALSE(service().IsListening()) << "the last word ends the reading";
    ASSERT_TRUE(service().LastResult());
    const ReadingResult& result = *service().LastResult();
    EXPECT_EQ(result.words, 16u);
    // Four words before the help and ten after it (5 to 15 without 8) make 14; with one helped and
    // one skipped that accounts for all 16.
    EXPECT_EQ(result.read, 14u);
    EXPECT_EQ(result.helped, 1u);
    EXPECT_EQ(result.skipped, 1u);
    // Time runs from the first word heard, at 1.0, to the last, at 12.0: 11 seconds.
    EXPECT_NEAR(result.seconds, 6.0 + 0.4 * 15 - 1.0, 1e-9);
    EXPECT_THAT(backend->played, ::testing::Contains("CorrectSFX")) << "a short cheer";
    EXPECT_EQ(result.helpedWords, std::vector<std::string>{"world"});
    // Kept in the reader's history, never the sound.
    std::vector<ReadingRecord> kept = ReadingHistory::Open().Rows(reader->Identity);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Read, 14);
    EXPECT_EQ(kept[0].Helped, 1);
    EXPECT_EQ(kept[0].Skipped, 1);
    EXPECT_EQ(kept[0].HelpedWords, std::vector<std::string>{"world"});
    EXPECT_TRUE(story().Marks().empty());
    EXPECT_FALSE(listener->progress.listening) << "the microphone is closed";
}

TEST_F(ListenTest, TenSecondsOfSilenceOrAFailingMicrophoneEndTheReading)
{
    service().SetOn(true);
    PlayLevel(1);
    Tap(kCard + "/Microphone");
    listener->Hear(0, 1.0);
    listener->progress.seconds = 4.5;  // help with "made"
    Step(60);
    // The last voice was at 1.0, so this is 9.9 seconds of silence and 11.0 is exactly ten. The
    // help given in between does not restart the count.
    listener->progress.seconds = 10.9;
    Step();
    EXPECT_TRUE(service().IsListening()) << "one help, then it waits";
    listener->progress.seconds = 11.0;
    Step();
    EXPECT_FALSE(service().IsListening());
    ASSERT_TRUE(service().LastResult());
    EXPECT_EQ(service().LastResult()->read, 1u);
    EXPECT_EQ(service().LastResult()->helped, 1u);

    // A second touch stops a reading; a microphone that fails ends it with nothing counted.
    Tap(kCard + "/Microphone");
    ASSERT_TRUE(service().IsListening());
    listener->progress.failed = true;
    listener->progress.listening = false;
    listener->progress.problem = "the microphone stopped";
    Step();
    EXPECT_FALSE(service().IsListening());
    // LastResult still holds the earlier reading, with its one word read.
    EXPECT_EQ(service().LastResult()->read, 1u) << "the failed reading is not counted";
    Tap(kCard + "/Microphone");
    ASSERT_TRUE(service().IsListening());
    Tap(kCard + "/Microphone");
    EXPECT_FALSE(service().IsListening());
}

}  // namespace
