#pragma once

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Sdl/SdlRelease.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Sound through SDL2_mixer: every file is decoded once into a chunk and
// played on a free channel. Open() fails (and the game stays silent) when
// there is no audio device.
class MixerAudioBackend final : public AudioBackend {
public:
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    Voice Play(const std::filesystem::path& file, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* Chunk(const std::filesystem::path& file);
    int ChannelOf(Voice voice) const;

    // A file that could not be read keeps an empty chunk (tried once).
    std::map<std::string, OwnedChunk> chunks;
    std::vector<Voice> channelVoice;  // which voice each channel is playing
    Voice next = 1;
};

}  // namespace Platform
