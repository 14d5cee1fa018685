// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Shared/Audio/ReadAloudService.h"

#include "Platform/Core/Fault.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Json/Json.h"
#include "Platform/Localization/Localization.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Ui/TextLabel.h"
#include "Scripts/Shared/Audio/AudioService.h"
#include "Scripts/Shared/DependencyInjection/InstanceLocator.h"
#include "Scripts/Shared/Persistence/DatabaseService.h"

#include <algorithm>

namespace Shared::Audio {

using Shared::DependencyInjection::InstanceLocator;

namespace {
Platform::Ref<AudioService> audioService() { return InstanceLocator::Get<AudioService>(); }
Platform::Ref<Shared::Persistence::DatabaseService> databaseService()
{
    return InstanceLocator::Get<Shared::Persistence::DatabaseService>();
}
}  // namespace

void ReadAloudService::OnCreated()
{
    InstanceLocator::Bind<ReadAloudService>(this);
    // Every language's voice is read now, so that no file is read on a tap.
    for (const std::string& language : Platform::Localization::Languages()) {
        // Called for what it stores: the voice stays in `voices`, where HasVoice, which is const
        // and cannot load one, looks it up.
        VoiceOf(language);
    }
}

ReadAloudMode ReadAloudService::Mode() const
{
    auto database = databaseService();
    STORY_FAIL_NULL_V(database, ReadAloudMode::OnTap);
    int value = database->Get<int>(DATABASE_READ_ALOUD_MODE_KEY, static_cast<int>(ReadAloudMode::OnTap));
    // The stored number is checked before the cast: 0 to 2 are accepted, while a value such as 3
    // or -1 reads as OnTap.
    return value >= 0 && value <= 2 ? static_cast<ReadAloudMode>(value) : ReadAloudMode::OnTap;
}

void ReadAloudService::SetMode(ReadAloudMode mode)
{
    // Comes before the database is touched, so switching to Off ends the current speech even when
    // the mode cannot be stored.
    if (mode == ReadAloudMode::Off) {
        Stop();
    }
    if (auto database = databaseService(); STORY_PRESENT(database)) {
        database->Set(DATABASE_READ_ALOUD_MODE_KEY, static_cast<int>(mode), true, true, true);
    }
}

ReadAloudSpeed ReadAloudService::Speed() const
{
    auto database = databaseService();
    STORY_FAIL_NULL_V(database, ReadAloudSpeed::Normal);
    int value = database->Get<int>(DATABASE_READ_ALOUD_SPEED_KEY, static_cast<int>(ReadAloudSpeed::Normal));
    // Just 0 means Slower; any other stored number reads as Normal, so no range check is needed.
    return value == 0 ? ReadAloudSpeed::Slower : ReadAloudSpeed::Normal;
}

void ReadAloudService::SetSpeed(ReadAloudSpeed speed)
{
    if (auto database = databaseService(); STORY_PRESENT(database)) {
        database->Set(DATABASE_READ_ALOUD_SPEED_KEY, static_cast<int>(speed), true, true, true);
    }
}

// Joins the user's setting with what the speech backend can do; callers that must ignore the
// setting ask HasVoice instead.
bool ReadAloudService::CanSpeak() const { return Mode() != ReadAloudMode::Off && HasVoice(); }

bool ReadAloudService::HasVoice() const
{
    const Platform::SpeechBackend& backend = Platform::SpeechBackend::Current();
    if (!backend.Available()) {
        return false;
    }
    auto found = voices.find(Platform::Localization::CurrentLanguage());
    // A language not yet in the table counts as having a voice, because Options loads it through
    // VoiceOf when reading starts. For one in the table the backend decides.
    return found == voices.end() || backend.Speaks(found->second.voice.voice);
}

// Loads a language at its first request and answers from the table afterwards. A language whose
// file is missing is stored with the defaults too, so the file is not tried, or the error logged,
// again.
const ReadAloudService::LanguageVoice& ReadAloudService::VoiceOf(const std::string& language)
{
    auto found = voices.find(language);
    if (found != voices.end()) {
        return found->second;
    }
    return voices[language] = LoadVoice(language);
}

ReadAloudService::LanguageVoice ReadAloudService::LoadVoice(const std::string& language)
{
    // Resources/Speech/<file name of the language>.json: the voice, its
    // rates and a lexicon of names the synthesiser says badly.
    LanguageVoice voice;
    auto lexicon = std::make_shared<Platform::SpeechLexicon>();
    std::string path = "Speech/" + Platform::Localization::FileName(language);
    auto text = Platform::Resources::LoadText(path);
    auto json = text ? Platform::JsonParse(*text) : std::nullopt;
    bool slowerGiven = false;
    if (!json || !json->is_object()) {
        Platform::Log::Error("The voice file " + path + " is missing or not a JSON object; the default voice speaks");
    } else {
        // Each fallback is the value the voice already has, so a file needs to name just the
        // settings it changes.
        voice.voice.voice = json->value("voice", voice.voice.voice);
        voice.voice.variant = json->value("variant", voice.voice.variant);
        voice.voice.pitch = json->value("pitch", voice.voice.pitch);
        voice.voice.wordsPerMinute = json->value("wordsPerMinute", voice.voice.wordsPerMinute);
        // Accepted only as an integer; a value such as 130.5 is passed over, and the rate derived
        // below is used.
        if (auto slower = json->find("slowerWordsPerMinute"); slower != json->end() && slower->is_number_integer()) {
            voice.slowerWordsPerMinute = slower->get<int>();
            slowerGiven = true;
        }
        voice.slowerWordGap = json->value("slowerWordGap", 0);
        voice.speechModel = json->value("speechModel", std::string());
        if (auto words = json->find("lexicon"); words != json->end() && words->is_object()) {
            for (auto& [word, spoken] : words->items()) {
                // An entry whose value is not a string is skipped, and the rest of the lexicon is
                // still taken.
                if (spoken.is_string()) {
                    lexicon->Add(word, spoken.get<std::string>());
                }
            }
        }
    }
    if (!slowerGiven) {
        // Three quarters of the normal rate, cut to a whole number: 150 gives 112. This runs after
        // the file is read, so that it follows a normal rate given there.
        voice.slowerWordsPerMinute = static_cast<int>(voice.voice.wordsPerMinute * 0.75);
    }
    voice.lexicon = std::move(lexicon);
    return voice;
}

// Works on a copy, so the stored voice keeps its normal word gap. The words per minute stay at the
// normal rate even for Slower, as the slowing itself goes through SpeedOf.
Platform::SpeechVoice ReadAloudService::VoiceAt(const LanguageVoice& voice, ReadAloudSpeed speed)
{
    Platform::SpeechVoice at = voice.voice;
    if (speed == ReadAloudSpeed::Slower) {
        at.wordGap = voice.slowerWordGap;
    }
    return at;
}

double ReadAloudService::SpeedOf(const LanguageVoice& voice, ReadAloudSpeed speed)
{
    // A normal rate of zero or less cannot serve as the divisor, so the speed stays at 1.0.
    if (speed == ReadAloudSpeed::Normal || voice.voice.wordsPerMinute <= 0) {
        return 1.0;
    }
    // The slower rate as a share of the normal one: 112 over 150 gives about 0.75. A result of 0.2
    // is raised to 0.3, and 1.2 is lowered to 1.0, so Slower cannot come out faster than Normal.
    return std::clamp(static_cast<double>(voice.slowerWordsPerMinute) / voice.voice.wordsPerMinute, 0.3, 1.0);
}

// Built afresh for each reading, so a change of language, speed or effects level counts from the
// next one.
Platform::ReadAloudOptions ReadAloudService::Options()
{
    std::string language = Platform::Localization::CurrentLanguage();
    Platform::ReadAloudOptions options;
    const LanguageVoice& voice = VoiceOf(language);
    options.voice = VoiceAt(voice, Speed());
    options.speed = SpeedOf(voice, Speed());
    auto audio = audioService();
    // The voice follows the effects level, not the music's, which OnFrame lowers during speech.
    // Without the audio service it speaks at full volume.
    options.volume = STORY_PRESENT(audio) ? audio->CurrentSFXSVolume() : 1.0f;
    options.lexicon = voice.lexicon;
    return options;
}

void ReadAloudService::Read(Platform::TextLabel& label)
{
    if (!CanSpeak() || label.Text().empty()) {
        return;
    }
    Platform::SpeechReader::Read(label, Options());
}

// Asks for a voice but not for the mode, so unlike Read it speaks even when reading aloud is set
// to Off.
void ReadAloudService::Say(Platform::TextLabel& label)
{
    if (!HasVoice() || label.Text().empty()) {
        return;
    }
    Platform::SpeechReader::Read(label, Options());
}

void ReadAloudService::ReadRange(Platform::TextLabel& label, std::size_t begin, std::size_t end)
{
    if (HasVoice()) {
        Platform::SpeechReader::Read(label, Options(), begin, end);
    }
}

void ReadAloudService::ReadIfAutomatic(Platform::TextLabel& label)
{
    if (ReadsAutomatically()) {
        Read(label);
    }
}

void ReadAloudService::Toggle(Platform::TextLabel& label)
{
    // Stops only if this very label is being read; while another one is speaking, the call goes on
    // to Read.
    if (Platform::SpeechReader::IsReading(label)) {
        Stop();
    } else {
        Read(label);
    }
}

bool ReadAloudService::SayWordAt(Platform::TextLabel& label, Platform::Vec2 point)
{
    if (!CanSpeak()) {
        return false;
    }
    auto byte = label.ByteAt(point);
    // The optional is tested, not the number in it, so byte 0, the start of the text, is still
    // valid. A point that hits no byte gives false.
    return byte && Platform::SpeechReader::ReadWordAt(label, *byte, Options());
}

void ReadAloudService::Stop() { Platform::SpeechReader::Stop(); }

void ReadAloudService::OnFrame()
{
    // Frames run while the voice speaks, and one more after it ends.
    bool speaking = Platform::SpeechReader::IsSpeaking();
    // Acts on a change alone, so the share is set once when speech begins and once when it ends,
    // not on every frame between.
    if (speaking != musicDucked) {
        musicDucked = speaking;
        if (auto audio = audioService(); STORY_PRESENT(audio)) {
            audio->SetMusicShare(speaking ? DUCKED_MUSIC_SHARE : 1.0f);
        }
    }
}

void ReadAloudService::OnDisabled() { Stop(); }

}  // namespace Shared::Audio

STORY_COMPONENT(Shared::Audio::ReadAloudService, "ReadAloudService")
