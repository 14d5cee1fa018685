// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Speech/SpeechBackend.h"

#include <cstdint>
#include <string>

namespace Platform {

// Speech from the browser's own synthesiser (the page's speech synthesis),
// in the voice the device has for the text's language: phones and tablets
// ship one for each of the game's languages. The browser reports where each
// word starts as it speaks; the audio clock is the time since the browser
// began the utterance. When the device has voices but none for the
// language, nothing is spoken (rather than the text read in another
// language's voice) and the utterance ends at once. The synthesiser reads
// written words only, so it takes no phoneme spellings.
class WebSpeechBackend final : public SpeechBackend {
public:
    // Whether the browser has speech synthesis at all.
    static bool Exists();
    // Whether it has a voice now: the page announces when its voices change
    // (SpeechBackend::AnnounceAvailabilityChanged).
    bool Available() const override;
    bool Speaks(const std::string& voice) const override;
    std::uint64_t Speak(const SpeechRequest& request) override;
    void Stop() override;
    // The browser sets an utterance's volume when it begins: a change
    // reaches the next one.
    void SetVolume(float value) override { volume = value; }
    SpeechProgress Progress() override;
    bool ReadsPhonemes() const override { return false; }

private:
    std::uint64_t utterance = 0;
    float volume = 1.0f;  // of the next utterance
};

}  // namespace Platform
