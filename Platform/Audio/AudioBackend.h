// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace Platform {

// Where sound goes: the SDL2_mixer device in the game, a silent stand-in in
// tests and on machines without audio. A voice is one playing of a file.
class AudioBackend {
public:
    using Voice = std::uint64_t;  // 0: nothing is playing

    virtual ~AudioBackend() = default;
    virtual Voice Play(const std::filesystem::path& file, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;

    // The backend in use; the silent one until the window layer sets a real one.
    static AudioBackend& Current();
    static std::unique_ptr<AudioBackend> Set(std::unique_ptr<AudioBackend> backend);
};

// Plays nothing, but a voice lasts as long as its file on the engine's real
// time (a looping one until stopped), so the game behaves as with sound.
class SilentAudioBackend final : public AudioBackend {
public:
    Voice Play(const std::filesystem::path& file, float volume, bool loop) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    // For tests: the volume a voice was last given.
    std::optional<float> VolumeOf(Voice voice) const;

private:
    struct Playing {
        double start;
        double length;
        bool loop;
        float volume;
    };
    std::map<Voice, Playing> voices;
    Voice next = 1;
};

// The length in seconds of an Ogg Vorbis or WAV file, read from its headers.
std::optional<double> SoundLength(const std::filesystem::path& file);

}  // namespace Platform
