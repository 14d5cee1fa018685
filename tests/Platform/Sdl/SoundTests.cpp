// Every shipped sound plays through the real SDL2_mixer backend (on SDL's
// dummy audio driver here), so a file the mixer cannot decode fails here
// rather than in a child's game.

#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Ui/InputDriver.h"
#include "Platform/Sdl/MixerAudioBackend.h"
#include "tests/Platform/Sdl/SdlTestSupport.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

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
