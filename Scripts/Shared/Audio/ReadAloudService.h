// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Math.h"
#include "Platform/Speech/SpeechReader.h"

#include <map>
#include <memory>
#include <string>

namespace Platform {
class TextLabel;
}

namespace Shared::Audio {

enum class ReadAloudMode { Off = 0, OnTap = 1, Automatic = 2 };
enum class ReadAloudSpeed { Slower = 0, Normal = 1 };

// Reads the level's texts aloud in the current language: the parents'
// setting (off, on a tap, or automatically, and slower or normal speed) kept
// in the database, the voice and lexicon of each language, speech at the
// effects level, and the music ducked while the voice speaks.
class ReadAloudService : public Platform::Behaviour {
public:
    static constexpr const char* DATABASE_READ_ALOUD_MODE_KEY = "READ_ALOUD_MODE";
    static constexpr const char* DATABASE_READ_ALOUD_SPEED_KEY = "READ_ALOUD_SPEED";
    // The music level while the voice speaks, as a share of its own level.
    static constexpr float DUCKED_MUSIC_SHARE = 1.0f / 3.0f;

    ReadAloudMode Mode() const;
    void SetMode(ReadAloudMode mode);
    ReadAloudSpeed Speed() const;
    void SetSpeed(ReadAloudSpeed speed);

    // Whether speaker buttons show: the setting is not off and a voice is there.
    bool CanSpeak() const;
    // Whether a voice can speak the current language at all, whatever the
    // setting: a level that is only heard needs one.
    bool HasVoice() const;
    bool ReadsAutomatically() const { return CanSpeak() && Mode() == ReadAloudMode::Automatic; }

    // Reads the label's text, or stops it when it is the one being read.
    void Toggle(Platform::TextLabel& label);
    void Read(Platform::TextLabel& label);
    // Reads the label whatever the setting (what a level asks is only
    // heard, so "off" cannot silence it), when a voice is there.
    void Say(Platform::TextLabel& label);
    // Says the bytes [begin, end) of the label's text (a word the reader is stuck on).
    void ReadRange(Platform::TextLabel& label, std::size_t begin, std::size_t end);
    // Reads the label when the parents chose automatic reading (a level's text or a new question).
    void ReadIfAutomatic(Platform::TextLabel& label);
    // Says the word under a window point of the label; false off the words.
    bool SayWordAt(Platform::TextLabel& label, Platform::Vec2 point);
    void Stop();

    struct LanguageVoice {
        Platform::SpeechVoice voice{"en", "", 50, 150};
        // The synthesiser's rate at "slower"; its rate in words a minute is
        // not the pace heard (pauses at commas and full stops are its own).
        int slowerWordsPerMinute = 110;
        // And the pause added between words at "slower", in tens of
        // milliseconds: a voice whose lowest rate is still too quick.
        int slowerWordGap = 0;
        // The folder name of the language's speech recognition model.
        std::string speechModel;
        std::shared_ptr<const Platform::SpeechLexicon> lexicon;
    };
    // The voice of a language of the game, from its voice file (read once).
    const LanguageVoice& VoiceOf(const std::string& language);
    // Reads a language's voice file, Resources/Speech/<language>.json: the
    // voice, its rates and a lexicon of names the synthesiser says badly.
    static LanguageVoice LoadVoice(const std::string& language);
    // The voice and its speed (a factor of its normal rate) at a setting.
    static Platform::SpeechVoice VoiceAt(const LanguageVoice& voice, ReadAloudSpeed speed);
    static double SpeedOf(const LanguageVoice& voice, ReadAloudSpeed speed);

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    Platform::ReadAloudOptions Options();

    std::map<std::string, LanguageVoice> voices;
    bool musicDucked = false;
};

}  // namespace Shared::Audio
