// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Speech/SpokenWords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// How a language is spoken: the synthesiser's voice name for it, a variant
// of that voice, and the pitch (0-100, 50 is the voice's own) and the rate
// in words per minute at normal speed, and an added pause between words
// in tens of milliseconds (a voice slowed below its lowest rate).
struct SpeechVoice {
    std::string voice;
    std::string variant;
    int pitch = 50;
    int wordsPerMinute = 150;
    int wordGap = 0;
};

struct SpeechRequest {
    std::string text;  // UTF-8; positions in the events count its characters from 0
    SpeechVoice voice;
    double speed = 1.0;  // times the voice's rate
    float volume = 1.0f;
};

// What has happened to the utterance asked for last. `played` is the audio
// clock: seconds of the utterance's sound actually played so far.
struct SpeechProgress {
    std::uint64_t utterance = 0;
    bool speaking = false;  // asked for and not yet finished nor stopped
    double played = 0.0;
    double length = -1.0;  // seconds of sound, once the whole text is synthesised
    std::vector<WordEvent> events;
};

// Where speech comes from: a synthesiser playing through the game's sound,
// or a silent stand-in. Calls come from the main thread and return at once;
// a back-end synthesises elsewhere (a thread, a browser's own speech).
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    // Whether the back-end can speak at all (the voices are installed).
    virtual bool Available() const = 0;
    // Whether it has a voice for a language, by the voice name of that
    // language's voice file ("en-gb", "es"); one that can speak at all and
    // cannot tell says yes.
    virtual bool Speaks(const std::string& voice) const
    {
        (void)voice;
        return Available();
    }
    // Starts speaking, stopping anything spoken before; returns the new
    // utterance's number.
    virtual std::uint64_t Speak(const SpeechRequest& request) = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual SpeechProgress Progress() = 0;
    // Whether the synthesiser takes the lexicon's phoneme spellings of
    // names; one that does not is given the written words.
    virtual bool ReadsPhonemes() const { return true; }

    // The back-end in use: a silent one until the window layer sets another.
    static SpeechBackend& Current();
    static std::unique_ptr<SpeechBackend> Set(std::unique_ptr<SpeechBackend> backend);

    // Listeners hear that Available() may answer otherwise now (a browser
    // whose voices arrived after the page started). A listener may add or
    // remove listeners; one removed meanwhile is not called.
    static int AddAvailabilityListener(std::function<void()> listener);
    static void RemoveAvailabilityListener(int id);
    static void AnnounceAvailabilityChanged();
};

// Speaks nothing, at a fixed rate: every word lasts 60 / words-per-minute
// seconds (divided by the speed) on the engine's real time, and the events
// come one per run of non-space characters, as a synthesiser's would.
class SilentSpeechBackend final : public SpeechBackend {
public:
    explicit SilentSpeechBackend(bool available = true) : available(available) {}
    bool Available() const override { return available; }
    std::uint64_t Speak(const SpeechRequest& request) override;
    void Stop() override;
    void SetVolume(float value) override { volume = value; }
    SpeechProgress Progress() override;

    // For tests: what was asked last, and the volume now.
    const SpeechRequest& LastRequest() const { return last; }
    float Volume() const { return volume; }

private:
    bool available;
    SpeechRequest last;
    std::uint64_t utterance = 0;
    bool speaking = false;
    double start = 0.0;
    double wordSeconds = 0.4;
    std::vector<WordEvent> events;
    double length = 0.0;
    float volume = 1.0f;
};

}  // namespace Platform
