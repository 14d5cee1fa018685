#include "Platform/Sdl/MixerAudioBackend.h"

#include "Platform/Core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr int kChannels = 24;
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The audio subsystem is left up until the process ends: quitting it
        // here waits on SDL's device watching thread (up to a tenth of a
        // second) on the way to the first frame.
        Log::Warning(std::string("No sound: ") + Mix_GetError());
        Mix_Quit();
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    int channels = Mix_AllocateChannels(kChannels);
    backend->channelVoice.assign(static_cast<std::size_t>(channels), 0);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend()
{
    Mix_HaltChannel(-1);
    chunks.clear();  // while the mixer is still open
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::Chunk(const std::filesystem::path& file)
{
    auto found = chunks.find(file.string());
    if (found != chunks.end()) {
        return found->second.get();
    }
    OwnedChunk chunk(Mix_LoadWAV(file.string().c_str()));
    if (!chunk) {
        Log::Error("Cannot read the sound " + file.string() + ": " + Mix_GetError());
    }
    return (chunks[file.string()] = std::move(chunk)).get();
}

AudioBackend::Voice MixerAudioBackend::Play(const std::filesystem::path& file, float volume, bool loop)
{
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelVoice.size()) {
        return 0;  // every channel busy: a short effect is skipped rather than cutting another
    }
    Mix_Volume(channel, MixerVolume(volume));
    Voice voice = next++;
    channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int MixerAudioBackend::ChannelOf(Voice voice) const
{
    for (std::size_t i = 0; i < channelVoice.size(); ++i) {
        if (channelVoice[i] == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MixerAudioBackend::Stop(Voice voice)
{
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice[static_cast<std::size_t>(channel)] = 0;
    }
}

bool MixerAudioBackend::IsPlaying(Voice voice) const
{
    int channel = voice ? ChannelOf(voice) : -1;
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(Voice voice, float volume)
{
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

}  // namespace Platform
