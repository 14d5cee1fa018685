// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Audio/OnDemandAudioDevice.h"
#include "Platform/Audio/PlaybackClock.h"
#include "Platform/Sdl/SdlRelease.h"
#include "Platform/Speech/SpeechOutput.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

class MixerAudioBackend;

// Speech through SDL2_mixer: a silent looping chunk holds a channel while
// an effect on that channel writes the queued samples into the mix, so the
// speech shares the mixer with music and effects. The played count is
// what has left the speaker: the samples that entered the mix less the
// device's buffer (PlaybackClock), the audio clock the highlight follows. Plays on the mixer backend's device (MixerAudioBackend::Open):
// speech opens it again after idle, and keeps it open until the queued
// samples have been played.
class MixerSpeechOutput final : public SpeechOutput, private OnDemandAudioDevice::Client {
public:
    // On `mixer`'s device; null: on the current audio backend, when that is
    // the mixer. Null when there is none.
    static std::unique_ptr<MixerSpeechOutput> Open(const MixerAudioBackend* mixer = nullptr);
    ~MixerSpeechOutput() override;

    std::uint64_t Begin(int sampleRate) override;
    void Queue(std::uint64_t stream, const std::int16_t* samples, std::size_t count) override;
    void Halt() override;
    void SetVolume(float volume) override;
    std::uint64_t PlayedSamples() const override;

private:
    MixerSpeechOutput() = default;
    static void Mix(int channel, void* stream, int length, void* self);
    bool InUse() override;
    void OnClosing() override;
    // With the device held; `open` false when it is closed.
    void Release(bool open);
    void ReadFormat();

    std::shared_ptr<OnDemandAudioDevice> device;

    int deviceRate = 44100;
    int deviceChannels = 2;
    std::vector<unsigned char> silence;
    OwnedChunk chunk;  // plays `silence`, which it does not own (declared after it, so it goes first)
    int channel = -1;
    int volume = 128;

    mutable std::mutex mutex;  // shared with the audio thread
    std::uint64_t stream = 0;
    int sourceRate = 22050;
    std::deque<std::int16_t> queued;
    double position = 0.0;  // fraction between the front sample and the next
    PlaybackClock clock;
};

}  // namespace Platform
