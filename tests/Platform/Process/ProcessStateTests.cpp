// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Process/ProcessState.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Speech/SpeechBackend.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Platform;

namespace {

class RecordingAudio final : public AudioBackend {
public:
    Voice Play(const std::filesystem::path&, float, bool) override { return 1; }
    void Stop(Voice) override {}
    bool IsPlaying(Voice) const override { return false; }
    void SetVolume(Voice, float) override {}
};

// Everything a test or a run may have changed comes back as a fresh process has it.
TEST(ProcessStateTest, ResetPutsBackWhatAFreshProcessHas)
{
    // Earlier tests in the same process may have left changes, so the baseline roots are taken
    // only after this first reset.
    ProcessState::Reset();
    const auto freshRoots = Resources::Roots();
    Testing::TemporaryFolder folder;

    Resources::SetRoots({folder.Path()});
    Application::SetUrlOpener([](const std::string&) { return true; });
    Application::SetScreenSize(10, 20);
    Random::SetSource([](int min, int) { return min; });
    Random::SetObserver([](int, int, int) {});
    WallClock::SetCurrent(std::make_shared<FixedWallClock>(86400));
    ObjectTemplate::SetResolver([](const std::string&) { return nullptr; });
    AudioBackend::Set(std::make_unique<RecordingAudio>());
    SpeechBackend::Set(std::make_unique<SilentSpeechBackend>(false));
    Localization::SetSystemLanguageSource([] { return std::string("de_DE"); });
    Preferences::SetFailureInjection([](Preferences::Operation, const std::string&) { return 10; });  // SQLITE_IOERR
    Preferences::SetDefault(std::make_unique<Preferences>(folder.Path() / "preferences.sqlite"));

    ProcessState::Reset();
    EXPECT_EQ(Resources::Roots(), freshRoots);
    // Passing an empty function doubles as the probe: the result tells whether a hook was still
    // installed.
    EXPECT_FALSE(Application::SetUrlOpener({}));
    EXPECT_EQ(Application::ScreenWidth(), 1280);
    EXPECT_FALSE(Random::SetSource({}));
    EXPECT_FALSE(Random::SetObserver({}));
    EXPECT_NE(WallClock::Current().Now(), 86400) << "the system's calendar clock again";
    EXPECT_FALSE(ObjectTemplate::SetResolver({}));
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioBackend::Current()), nullptr);
    EXPECT_TRUE(SpeechBackend::Current().Available()) << "the default silent voice, not the unavailable one set";
    // The injected failure hit each operation on whatever key, so one plain write on a new store
    // shows that it is gone.
    Preferences fresh(folder.Path() / "after.sqlite");
    EXPECT_NO_THROW(fresh.SetInt("count", 1)) << "no failure injected any more";
}

TEST(ProcessStateTest, ResetRefusesWhileAnEngineRuns)
{
    Engine engine;
    EXPECT_THROW(ProcessState::Reset(), std::logic_error);
}

}  // namespace
