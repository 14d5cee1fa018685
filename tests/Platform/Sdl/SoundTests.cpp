// SPDX-License-Identifier: GPL-3.0-or-later
// Every shipped sound plays through the real SDL2_mixer backend (on SDL's
// dummy audio driver here), so a file the mixer cannot decode fails here
// rather than in a child's game.

#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Sdl/MixerAudioBackend.h"
#include "Platform/Sdl/MixerSpeechOutput.h"
#include "tests/Platform/Sdl/SdlTestSupport.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

TEST(MixerAudioBackendTest, EveryShippedSoundPlaysStopsAndTakesItsVolume)
{
    Testing::LogCapture log;
    auto mixer = Platform::MixerAudioBackend::Open();
    ASSERT_TRUE(mixer) << "the dummy audio driver did not open";
    for (const char* id : {"CameraSFX", "ClickSFX", "CorrectSFX", "IncorrectSFX", "ZeroStarsSFX", "MenuBGM", "PlayBGM"}) {
        SCOPED_TRACE(id);
        auto file = Platform::Resources::FindFile(std::string("Sounds/") + id + ".ogg");
        ASSERT_TRUE(file);
        auto voice = mixer->Play(*file, 0.5f, false);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(mixer->IsPlaying(voice));
        mixer->SetVolume(voice, 0.25f);
        mixer->Stop(voice);
        EXPECT_FALSE(mixer->IsPlaying(voice));
    }
    // A voice whose channel was reused by another sound no longer counts as playing.
    auto click = Platform::Resources::FindFile("Sounds/ClickSFX.ogg");
    auto first = mixer->Play(*click, 1.0f, true);
    mixer->Stop(first);
    auto second = mixer->Play(*click, 1.0f, true);
    EXPECT_FALSE(mixer->IsPlaying(first));
    EXPECT_TRUE(mixer->IsPlaying(second));
    EXPECT_TRUE(log.Errors().empty());
}

namespace {
// Waits (bounded) for the backend's closer thread to close the idle device.
bool ClosesSoon(Platform::MixerAudioBackend& mixer)
{
    for (int i = 0; i < 500 && !mixer.Device()->IsClosed(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return mixer.Device()->IsClosed();
}
}  // namespace

TEST(MixerAudioBackendTest, TheIdleDeviceClosesAndTheNextSoundOpensItAgain)
{
    Testing::LogCapture log;
    auto mixer = Platform::MixerAudioBackend::Open(0.05);
    ASSERT_TRUE(mixer) << "the dummy audio driver did not open";
    auto click = *Platform::Resources::FindFile("Sounds/ClickSFX.ogg");
    auto music = *Platform::Resources::FindFile("Sounds/MenuBGM.ogg");

    // An audible loop keeps the device open past the idle time.
    auto loud = mixer->Play(music, 0.5f, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(mixer->Device()->IsOpen());
    EXPECT_TRUE(mixer->IsPlaying(loud));

    // Turned down to nothing it is silence: the device closes, the loop
    // still counts as playing, and turned up it plays on the device again.
    mixer->SetVolume(loud, 0.0f);
    ASSERT_TRUE(ClosesSoon(*mixer));
    EXPECT_TRUE(mixer->IsPlaying(loud));
    mixer->SetVolume(loud, 0.0f);
    EXPECT_FALSE(mixer->Device()->IsOpen()) << "a silent change needs no device";
    mixer->SetVolume(loud, 0.7f);
    EXPECT_TRUE(mixer->Device()->IsOpen());
    EXPECT_TRUE(mixer->IsPlaying(loud));
    mixer->Stop(loud);
    EXPECT_FALSE(mixer->IsPlaying(loud));
    ASSERT_TRUE(ClosesSoon(*mixer));

    // A muted loop started while closed does not open it; a stopped one is gone.
    auto muted = mixer->Play(music, 0.0f, true);
    ASSERT_NE(muted, 0u);
    EXPECT_FALSE(mixer->Device()->IsOpen());
    EXPECT_TRUE(mixer->IsPlaying(muted));
    mixer->Stop(muted);
    EXPECT_FALSE(mixer->IsPlaying(muted));

    // After idle an effect plays at once, whole, and the device closes after it.
    auto effect = mixer->Play(click, 1.0f, false);
    ASSERT_NE(effect, 0u);
    EXPECT_TRUE(mixer->IsPlaying(effect));
    ASSERT_TRUE(ClosesSoon(*mixer));
    EXPECT_FALSE(mixer->IsPlaying(effect));
    EXPECT_TRUE(log.Errors().empty());
}

TEST(MixerAudioBackendTest, QueuedSpeechKeepsTheDeviceOpenUntilItIsPlayed)
{
    Testing::LogCapture log;
    Platform::AudioBackend::Set(Platform::MixerAudioBackend::Open(0.05));
    auto* mixer = dynamic_cast<Platform::MixerAudioBackend*>(&Platform::AudioBackend::Current());
    ASSERT_TRUE(mixer) << "the dummy audio driver did not open";
    auto speech = Platform::MixerSpeechOutput::Open();
    ASSERT_TRUE(speech);
    ASSERT_TRUE(ClosesSoon(*mixer));

    // Half a second of speech, asked for after idle.
    std::vector<std::int16_t> samples(11025, 1000);
    auto stream = speech->Begin(22050);
    EXPECT_TRUE(mixer->Device()->IsOpen());
    speech->Queue(stream, samples.data(), samples.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(mixer->Device()->IsOpen()) << "closed with speech still queued";
    ASSERT_TRUE(ClosesSoon(*mixer));
    EXPECT_EQ(speech->PlayedSamples(), samples.size()) << "every queued sample was played before the close";

    // The next utterance opens it again and plays.
    stream = speech->Begin(22050);
    speech->Queue(stream, samples.data(), 100);
    for (int i = 0; i < 500 && speech->PlayedSamples() < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(speech->PlayedSamples(), 100u);
    speech.reset();
    Platform::AudioBackend::Set(nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST(MixerAudioBackendTest, ADriverWithoutADeviceIsSilentLikeNoDriverAndLetsGoOfItsThreadsAfterStartUp)
{
    // ALSA asked for a device that no machine has.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "story_stars_no_such_device", 1);
    auto mixer = Platform::MixerAudioBackend::Open(0.05);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("AUDIODEV");
    if (!mixer) {
        GTEST_SKIP() << "SDL has no ALSA driver here";
    }
    auto click = *Platform::Resources::FindFile("Sounds/ClickSFX.ogg");
    auto voice = mixer->Play(click, 1.0f, false);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(mixer->IsPlaying(voice)) << "a silent voice lasts as long as its file";
    mixer->Stop(voice);
    EXPECT_FALSE(mixer->IsPlaying(voice));
    EXPECT_FALSE(Platform::MixerSpeechOutput::Open(mixer.get())) << "no speech without a device";
    EXPECT_TRUE(ClosesSoon(*mixer));
    EXPECT_FALSE(mixer->Device()->ForPlaying()) << "no new try in this session";
}

namespace {
class DemoPanelTest : public Testing::SdlTest {};
}  // namespace

TEST_F(DemoPanelTest, TheDemoPanelGrowsInAndPlaysItsSoundWhenShown)
{
    Open(540, 1170);
    ASSERT_TRUE(LoadScene("Scenes/Demo"));
    Settle();
    ASSERT_FALSE(driver->Tap("Demo/Controls/ShowPanel"));
    Platform::SceneObject* card = Find("Demo/Panel/Card");
    ASSERT_TRUE(card && card->ActiveInHierarchy());
    EXPECT_TRUE(card->GetComponent<Platform::AudioPlayer>()->IsPlaying());
    EXPECT_LT(card->Local().scale.x, 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(card->Local().scale.x, 1.0f);
}
