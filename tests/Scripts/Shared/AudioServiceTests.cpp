// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Persistence/Preferences.h"
#include "Platform/Speech/EspeakSpeechBackend.h"
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TextLabel.h"
#include "Platform/Ui/Toggle.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/Audio/ReadAloudService.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"
#include "Scripts/Shared/Pooling/PoolFactory.h"
#include "tests/Scripts/Shared/SharedTestSupport.h"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <chrono>
#include <thread>

using Platform::AudioPlayer;
using Platform::Ref;
using Platform::SceneObject;
using Shared::Audio::AudioService;
using Shared::DependencyInjection::InstanceLocator;
using Shared::Persistence::DatabaseService;

namespace {

// Sound records as the game authors them; the effects are the shipped files.
std::string Record(const std::string& id, const std::string& type, float volume, bool loop)
{
    // Doubled braces are fmt's escape for literal JSON braces. The id also becomes the template's
    // name, so a test can tell a player by its object's name. Each clip is named after its id
    // except OtherBGM, which plays the PlayBGM clip: Record("OtherBGM", ...) gives "clip":
    // "Sounds/PlayBGM".
    return fmt::format(R"({{ "$type": "AudioObjectConfig", "id": "{0}", "audioType": "{1}", "volume": {2},
      "template": {{ "name": "{0}", "components": [ {{ "type": "AudioPlayer", "clip": "Sounds/{3}", "loop": {4} }} ] }} }})",
                       id, type, volume, id == "OtherBGM" ? "PlayBGM" : id, loop ? "true" : "false");
}

// Runs the audio service against a silent backend that can be asked what volume each voice has.
// Nothing is loaded in SetUp: a test calls Start itself, so it can first put saved levels into the
// preferences for the service to find.
class AudioServiceTest : public Testing::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The raw pointer is kept only for looking; the next line hands ownership to AudioBackend,
        // so the fixture must never delete it.
        backend = new Platform::SilentAudioBackend();
        Platform::AudioBackend::Set(std::unique_ptr<Platform::AudioBackend>(backend));
    }
    // Loads one scene with the database, the pool and the audio service, then finds the service
    // through the locator. The argument is JSON for child objects, comma-separated when there are
    // several, and goes into the scene's "children" array as it is.
    AudioService& Start(const std::string& extra = "")
    {
        // The expected volumes in the tests come from these numbers: CorrectSFX at 0.5 and MenuBGM
        // at 0.8 are multiplied by the level of their kind. Changing one here changes those
        // results.
        std::string records = Record("CorrectSFX", "SFX", 0.5f, false) + "," + Record("IncorrectSFX", "SFX", 1.0f, false) + "," +
                              Record("MenuBGM", "BGM", 0.8f, true) + "," + Record("OtherBGM", "BGM", 1.0f, true);
        scene = Load(fmt::format(R"({{ "name": "Services", "components": [ {{ "type": "DatabaseService" }},
          {{ "type": "PoolFactory", "poolFactoryConfig": {{ "poolObjectsConfigs": [ {0} ] }} }},
          {{ "type": "AudioService" }} ], "children": [ {1} ] }})",
                                 records, extra));
        return *InstanceLocator::Get<AudioService>();
    }
    // Dereferences without a check, so the object must carry an AudioPlayer, as the template in
    // Record does.
    AudioPlayer& PlayerOf(const Ref<SceneObject>& object) { return *object->GetComponent<AudioPlayer>(); }
    // Asks the backend rather than the service, so it sees the volume that really arrived there. A
    // player without a voice gives -1, which matches no expected volume and fails the comparison
    // instead of crashing.
    float VolumeOf(const Ref<SceneObject>& object) { return backend->VolumeOf(PlayerOf(object).CurrentVoice()).value_or(-1.0f); }

    Platform::SilentAudioBackend* backend = nullptr;
    // Null until Start has run.
    SceneObject* scene = nullptr;
};

}  // namespace

TEST_F(AudioServiceTest, FirstStartWritesBothLevelsAsOne)
{
    AudioService& audio = Start();
    EXPECT_FLOAT_EQ(audio.CurrentBGMSVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.CurrentSFXSVolume(), 1.0f);
    // Starting alone writes nothing, so the quit is what brings the two default levels to the
    // preferences.
    engine().SendAppQuit();
    auto saved = Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY);
    EXPECT_EQ(saved, R"({"BGMS_VOLUME":1.0,"SFXS_VOLUME":1.0})");
}

// A changed level is on the device at once: the desktop closes without a
// pause, and a crash sends nothing. Starting up writes nothing.
TEST_F(AudioServiceTest, AChangedLevelIsSavedAtOnce)
{
    AudioService& audio = Start();
    // Must come before the first change, which creates the key.
    EXPECT_FALSE(Platform::Preferences::Default().HasKey(DatabaseService::DATABASE_PLAYER_PREFS_KEY));
    audio.OnSFXSVolumeChanged(0.5f);
    // The whole map is written, so the untouched music level goes out beside the changed one.
    EXPECT_EQ(Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY),
              R"({"BGMS_VOLUME":1.0,"SFXS_VOLUME":0.5})");
    // Zero is a real level and must be saved as such, not taken for a missing value.
    audio.OnBGMSVolumeChanged(0.0f);
    EXPECT_EQ(Platform::Preferences::Default().GetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY),
              R"({"BGMS_VOLUME":0.0,"SFXS_VOLUME":0.5})");
}

TEST_F(AudioServiceTest, TheMusicPlaysAtItsRecordTimesTheSavedLevel)
{
    // Has to be stored before Start, because the service takes its levels from the saved map.
    Platform::Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY, R"({"BGMS_VOLUME":0.5})");
    AudioService& audio = Start();
    audio.TriggerBGM("MenuBGM", false);
    ASSERT_EQ(audio.Bgms().size(), 1u);
    // The record's 0.8 times the saved 0.5.
    EXPECT_FLOAT_EQ(VolumeOf(audio.Bgms()[0]), 0.4f);
}

TEST_F(AudioServiceTest, OneMusicAtATimeWithOrWithoutARestart)
{
    AudioService& audio = Start();
    audio.TriggerBGM("OtherBGM", false);
    // Holding the reference lets the test look at the object after the service has dropped it from
    // its list.
    Ref<SceneObject> other = audio.Bgms()[0];
    audio.TriggerBGM("MenuBGM", false);
    // Index 1, because the music just replaced is stopped at once but stays listed until the next
    // step sweeps it out.
    Ref<SceneObject> menu = audio.Bgms()[1];
    EXPECT_FALSE(PlayerOf(other).IsPlaying());
    auto voice = PlayerOf(menu).CurrentVoice();

    // Without a restart, asking for the music already playing must leave its voice alone.
    audio.TriggerBGM("MenuBGM", false);
    EXPECT_EQ(PlayerOf(menu).CurrentVoice(), voice);  // no break
    Step();
    EXPECT_FALSE(other->ActiveSelf());  // recycled at the sweep
    EXPECT_EQ(audio.Bgms().size(), 1u);

    audio.TriggerBGM("MenuBGM", true);
    EXPECT_TRUE(PlayerOf(menu).IsPlaying());
    EXPECT_NE(PlayerOf(menu).CurrentVoice(), voice);  // from the beginning
    // A restart reuses the listed player, so no second entry appears.
    EXPECT_EQ(audio.Bgms().size(), 1u);
}

TEST_F(AudioServiceTest, EffectsPlayTogetherTakeNewLevelsAndReturnToThePoolWhenDone)
{
    AudioService& audio = Start();
    audio.TriggerSFX("CorrectSFX", 3);
    ASSERT_EQ(audio.Sfxs().size(), 3u);
    EXPECT_NE(audio.Sfxs()[0], audio.Sfxs()[1]);
    // A count of zero starts nothing.
    audio.TriggerSFX("CorrectSFX", 0);
    EXPECT_EQ(audio.Sfxs().size(), 3u);

    // Effects already playing take the new level too: 0.5 from the record times 0.5 is 0.25.
    audio.OnSFXSVolumeChanged(0.5f);
    for (auto& player : audio.Sfxs()) {
        EXPECT_FLOAT_EQ(VolumeOf(player), 0.25f);
    }
    EXPECT_FLOAT_EQ(InstanceLocator::Get<DatabaseService>()->Get<float>("SFXS_VOLUME"), 0.5f);

    Ref<SceneObject> first = audio.Sfxs()[0];
    // Two steps of half a second: at 0.5 s the effect is still running, at 1.0 s it is past its
    // end and gets swept.
    Step(1, 0.5);
    EXPECT_EQ(audio.Sfxs().size(), 3u);  // CorrectSFX lasts 0.85 s
    Step(1, 0.5);
    EXPECT_TRUE(audio.Sfxs().empty());
    EXPECT_FALSE(first->ActiveSelf());
    audio.TriggerSFX("CorrectSFX", 1);
    EXPECT_EQ(audio.Sfxs()[0], first);  // the pool hands the same player out again
}

TEST_F(AudioServiceTest, StoppingByIdStopsTheOldestOrAll)
{
    AudioService& audio = Start();
    audio.TriggerSFX("CorrectSFX", 2);
    audio.TriggerSFX("IncorrectSFX", 1);
    // A copy, so the indexes stay fixed while the service changes its own list: 0 and 1 are
    // CorrectSFX, 2 is IncorrectSFX.
    auto players = audio.Sfxs();
    // With false only the oldest match stops, so the second CorrectSFX plays on.
    audio.StopSFX("CorrectSFX", false);
    EXPECT_FALSE(PlayerOf(players[0]).IsPlaying());
    EXPECT_TRUE(PlayerOf(players[1]).IsPlaying());
    // An id that matches no player must leave the others playing, even when all are asked for.
    audio.StopSFX("Nothing", true);
    EXPECT_TRUE(PlayerOf(players[2]).IsPlaying());
    audio.StopSFX("", false);
    for (auto& player : players) {
        EXPECT_FALSE(PlayerOf(player).IsPlaying());
    }
}

TEST_F(AudioServiceTest, ViewsPlayWhenShownAndStopWhenHidden)
{
    // The screen starts inactive, so its trigger waits for SetActive(true) below instead of firing
    // during the load.
    AudioService& audio = Start(R"({ "name": "Screen", "active": false, "components": [
        { "type": "TriggerAudioOnEnableView", "audioId": "MenuBGM", "audioType": "BGM" },
        { "type": "StopAudioOnDisableView", "audioId": "MenuBGM", "audioType": "BGM", "all": true } ] },
      { "name": "Animated", "components": [ { "type": "TriggerAudioOnAnimationFrameView" } ] })");
    SceneObject* screen = scene->Find("Screen");
    screen->SetActive(true);
    ASSERT_EQ(audio.Bgms().size(), 1u);
    EXPECT_TRUE(PlayerOf(audio.Bgms()[0]).IsPlaying());
    screen->SetActive(false);
    // No step has run since the stop, so the silent player is still in the list and can be read
    // here.
    EXPECT_FALSE(PlayerOf(audio.Bgms()[0]).IsPlaying());

    auto* animated = scene->Find("Animated")->Components().front().get();
    // Calls the view's method by its name, as text. The result tells whether the operation exists,
    // which is why "Dance" gives false below.
    EXPECT_TRUE(Platform::InvokeOperation(*animated, "TriggerSFX", "IncorrectSFX"));
    EXPECT_EQ(audio.Sfxs().size(), 1u);
    EXPECT_FALSE(Platform::InvokeOperation(*animated, "Dance"));
}

TEST_F(AudioServiceTest, ButtonsPlayOnEveryClickAndTogglesOnlyWhenSwitchedOn)
{
    AudioService& audio = Start(R"({ "name": "Button", "components": [ { "type": "Button" },
        { "type": "TriggerAudioOnClickView", "audioId": "IncorrectSFX" } ] },
      { "name": "Toggle", "components": [ { "type": "Toggle" }, { "type": "TriggerAudioOnToggleView", "audioId": "CorrectSFX" } ] })");
    auto* button = scene->Find("Button")->GetComponent<Platform::Button>();
    button->onClick.Invoke();
    button->onClick.Invoke();
    // Each click gets its own player; the second does not cut off or replace the first.
    EXPECT_EQ(audio.Sfxs().size(), 2u);
    auto* toggle = scene->Find("Toggle")->GetComponent<Platform::Toggle>();
    // Setting the toggle to off adds no sound, so the third effect can only come from switching it
    // on.
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    ASSERT_EQ(audio.Sfxs().size(), 3u);
    // New players are added at the end, so the last one belongs to the toggle.
    EXPECT_EQ(audio.Sfxs().back()->Name(), "CorrectSFX");
    toggle->SetIsOn(false);
    EXPECT_EQ(audio.Sfxs().size(), 3u);
}

namespace {

// The read-aloud service beside the audio service, with a label to read.
constexpr const char* kReader = R"({ "name": "Reader", "components": [ { "type": "ReadAloudService" } ] },
  { "name": "Label", "components": [ { "type": "TextLabel", "text": "one two three" } ] })";

// Adds a silent speech backend to the audio fixture, so a test can see both the music's volume and
// the last request sent to the voice. Tests pass kReader to Start, since Reader and Label look up
// objects that it creates.
class ReadAloudServiceTest : public AudioServiceTest {
protected:
    void SetUp() override
    {
        AudioServiceTest::SetUp();
        // Owned by SpeechBackend after the next line, like the audio backend above.
        speech = new Platform::SilentSpeechBackend();
        Platform::SpeechBackend::Set(std::unique_ptr<Platform::SpeechBackend>(speech));
    }
    // Looked up afresh on every call, so after Restart and Start it gives the new service and not
    // the old one.
    Shared::Audio::ReadAloudService& Reader() { return *InstanceLocator::Get<Shared::Audio::ReadAloudService>(); }
    // The path begins with "Services" because Start puts the kReader objects under that root.
    Platform::TextLabel& Label() { return *engine().Find("Services/Label")->GetComponent<Platform::TextLabel>(); }

    Platform::SilentSpeechBackend* speech = nullptr;
};

}  // namespace

TEST_F(ReadAloudServiceTest, MusicDucksToAThirdWhileTheVoiceSpeaksAndComesBackAfter)
{
    Platform::Preferences::Default().SetString(DatabaseService::DATABASE_PLAYER_PREFS_KEY,
                                               R"({"BGMS_VOLUME":0.5,"SFXS_VOLUME":0.5})");
    AudioService& audio = Start(kReader);
    audio.TriggerBGM("MenuBGM", false);
    Step();
    Ref<SceneObject> music = audio.Bgms().front();
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.4f);

    Reader().Read(Label());
    Step();
    // 0.8 times 0.5 is 0.4, and a third of that is about 0.133.
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.4f / 3.0f);
    EXPECT_FLOAT_EQ(speech->LastRequest().volume, 0.5f);  // speech follows the effects level
    audio.OnBGMSVolumeChanged(1.0f);                      // a new music level while ducked stays ducked
    // The new level is applied under the ducking: 0.8 times 1.0, still divided by three.
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.8f / 3.0f);

    Step(120);  // three words of the silent voice, and the frame after
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());
    EXPECT_FLOAT_EQ(VolumeOf(music), 0.8f);
    // Once the music is back at its level, nothing may go on asking for frames.
    EXPECT_FALSE(engine().NeedsFrame());
}

TEST_F(ReadAloudServiceTest, TheSettingIsKeptAcrossARelaunchAndOffOrNoVoiceSilencesIt)
{
    Start(kReader);
    EXPECT_EQ(Reader().Mode(), Shared::Audio::ReadAloudMode::OnTap);
    EXPECT_EQ(Reader().Speed(), Shared::Audio::ReadAloudSpeed::Normal);
    EXPECT_TRUE(Reader().CanSpeak());
    EXPECT_FALSE(Reader().ReadsAutomatically());
    Reader().SetMode(Shared::Audio::ReadAloudMode::Automatic);
    Reader().SetSpeed(Shared::Audio::ReadAloudSpeed::Slower);

    Restart();  // no quit: the setting was on the device at once
    Start(kReader);
    EXPECT_EQ(Reader().Mode(), Shared::Audio::ReadAloudMode::Automatic);
    EXPECT_EQ(Reader().Speed(), Shared::Audio::ReadAloudSpeed::Slower);
    Reader().Read(Label());
    // The English voice file's slower rate over its normal one.
    auto english = Shared::Audio::ReadAloudService::LoadVoice("English");
    // Makes the next check mean something: with equal rates the ratio would be 1, the same as
    // normal speed.
    EXPECT_LT(english.slowerWordsPerMinute, english.voice.wordsPerMinute);
    // The cast keeps the division from being cut to zero should both rates be integers.
    EXPECT_DOUBLE_EQ(speech->LastRequest().speed,
                     static_cast<double>(english.slowerWordsPerMinute) / english.voice.wordsPerMinute);

    Reader().SetMode(Shared::Audio::ReadAloudMode::Off);  // also stops the voice
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());
    EXPECT_FALSE(Reader().CanSpeak());
    Reader().Read(Label());
    EXPECT_FALSE(Platform::SpeechReader::IsSpeaking());

    // Reading is switched on again first, so that the missing voices are the only reason left for
    // CanSpeak to be false.
    Reader().SetMode(Shared::Audio::ReadAloudMode::OnTap);
    // This replaces the backend that speech points to, so speech must not be used after it.
    Platform::SpeechBackend::Set(std::make_unique<Platform::SilentSpeechBackend>(false));  // no voices installed
    EXPECT_FALSE(Reader().CanSpeak());
}

TEST_F(ReadAloudServiceTest, EachLanguageSpeaksWithTheVoiceAndLexiconOfItsFile)
{
    Start(kReader);
    // Asks for French by name while another language is current; reading a label goes by the
    // current language, as the German part shows.
    const auto& french = Reader().VoiceOf("French");
    EXPECT_EQ(french.voice.voice, "fr");
    ASSERT_TRUE(french.lexicon);
    // The lexicon respells the name for the voice and leaves the other word as it was.
    EXPECT_EQ(french.lexicon->Apply("Esther rit").text, "Estère rit");

    Platform::Localization::SetCurrentLanguage("German");
    Label().SetText("Zachäus sieht Jesus");
    Reader().Read(Label());
    EXPECT_EQ(speech->LastRequest().voice.voice, "de");
    // Double square brackets open espeak's phoneme notation. The label's text has none, so they
    // show that the lexicon was applied before the request was sent.
    EXPECT_NE(speech->LastRequest().text.find("[["), std::string::npos);

    Reader().VoiceOf("Klingon");
    EXPECT_TRUE(log.HasError("Speech/Klingon"));
}

namespace {
// Lets the real synthesiser run without a sound device: samples are dropped and none ever count as
// played.
class NoOutput final : public Platform::SpeechOutput {
public:
    // Counts up before returning, so streams start at 1 and no number is used twice.
    std::uint64_t Begin(int) override { return ++stream; }
    void Queue(std::uint64_t, const std::int16_t*, std::size_t) override {}
    void Halt() override {}
    void SetVolume(float) override {}
    std::uint64_t PlayedSamples() const override { return 0; }
    std::uint64_t stream = 0;
};
}  // namespace

// The voice files name voices by espeak-ng's own names ("en", "fr", "pt-br"
// with a variant); a name it does not know would speak with its default voice.
TEST_F(ReadAloudServiceTest, EveryLanguagesVoiceIsOneTheSynthesiserHas)
{
    Start(kReader);
    std::string why;
    auto espeak = Platform::EspeakSpeechBackend::Open(std::make_unique<NoOutput>(), why);
    ASSERT_TRUE(espeak) << why;
    for (const std::string& language : Platform::Localization::Languages()) {
        const auto& voice = Reader().VoiceOf(language);
        espeak->Speak({"Noé", voice.voice, 1.0, 1.0f});
        // Waits for the length to stop being negative, at most 300 times 10 ms, about three
        // seconds per language. If that runs out, the length is still negative and the check below
        // fails.
        for (int i = 0; i < 300 && espeak->Progress().length < 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_GT(espeak->Progress().length, 0.0) << language;
        // The length alone does not prove the voice exists, because the default voice would
        // produce sound as well; the log tells the two apart.
        EXPECT_FALSE(log.HasError("has no voice")) << language << ": " << voice.voice.voice << "+" << voice.voice.variant;
        // Cleared so that one language's error is not counted against the next.
        log.Clear();
    }
}
