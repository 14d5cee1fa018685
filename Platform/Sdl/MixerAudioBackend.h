// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Audio/OnDemandAudioDevice.h"
#include "Platform/Sdl/SdlRelease.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Sound through SDL2_mixer: every file is decoded once into a chunk and
// played on a free channel. Open() fails (and the game stays silent) when
// SDL has no audio driver. When the driver has no device, the game stays
// silent too (voices last as long as their files, as SilentAudioBackend's
// do), and SDL's audio subsystem is shut down once the idle time has passed
// after start-up, off the main thread.
//
// The device is open only while something plays (OnDemandAudioDevice): after
// `idleSeconds` of silence SDL's audio subsystem is shut down, so that its
// threads stop waking, and the next sound opens it again. A looping sound
// at volume 0 (music turned down to nothing) counts as silence: it keeps
// "playing" without the device and starts again from its beginning when its
// volume is raised.
class MixerAudioBackend final : public AudioBackend, private OnDemandAudioDevice::Client {
public:
    static constexpr double IDLE_SECONDS = 4.0;
    // Frames of the device's buffer: small, so that a touch's sound starts
    // soon; what is mixed is heard about one buffer later.
    static constexpr int BUFFER_FRAMES = 1024;
    static std::unique_ptr<MixerAudioBackend> Open(double idleSeconds = IDLE_SECONDS);
    ~MixerAudioBackend() override;

    Voice Play(const std::filesystem::path& file, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

    // Shared with the speech output, which plays on the same mixer.
    const std::shared_ptr<OnDemandAudioDevice>& Device() const { return device; }

private:
    struct Channel {
        Voice voice = 0;  // which voice the channel is playing
        std::string file;
        bool loop = false;
        float volume = 1.0f;
    };
    struct Parked {
        std::string file;
        float volume = 0.0f;
    };

    MixerAudioBackend() = default;
    bool InUse() override;
    void OnClosing() override;
    Mix_Chunk* Chunk(const std::string& file);
    Voice Start(Voice voice, const std::string& file, float volume, bool loop);
    void CheckFormat();
    int ChannelOf(Voice voice) const;

    std::shared_ptr<OnDemandAudioDevice> device;
    std::unique_ptr<SilentAudioBackend> silent;  // there was no device at start-up
    // A file that could not be read keeps an empty chunk (tried once).
    std::map<std::string, OwnedChunk> chunks;
    std::vector<Channel> channels;
    std::map<Voice, Parked> parked;  // silent loops kept while the device is closed
    int frequency = 0;  // the device format the chunks were decoded for
    int outputChannels = 0;
    Voice next = 1;
};

}  // namespace Platform
