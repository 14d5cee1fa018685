// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/MixerAudioBackend.h"

#include "Platform/Core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace Platform {

namespace {
constexpr int kChannels = 24;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA writes a line to stderr for every step of its configuration that
// fails, eight of them on a machine without a sound card, before SDL reports
// the one failure that matters (logged below as "No sound"). Its error
// handler is process-wide, so one set in the library SDL is about to load
// quiets them. The library is opened by name, as SDL opens it: the game needs
// neither ALSA's headers nor a link to it, and without ALSA nothing happens.
void AlsaSilentHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!alsa) {
            return false;
        }
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(&AlsaSilentHandler);
        }
        dlclose(alsa);  // stays loaded (RTLD_NODELETE), with its handler
        return true;
    }();
    (void)done;
}
#else
void QuietAlsa() {}
#endif
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL's audio subsystem and the mixer on it. Closing shuts the subsystem
// down, which ends SDL's device-watching thread as well as the audio thread.
class MixerDriver final : public OnDemandAudioDevice::Driver {
public:
    MixerDriver() { Mix_Init(MIX_INIT_OGG); }
    ~MixerDriver() override { Mix_Quit(); }

    bool Open() override
    {
        QuietAlsa();
        subsystemUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!subsystemUp) {
            Log::Warning(std::string("No sound: ") + SDL_GetError());
            return false;
        }
        mixerOpen = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, MixerAudioBackend::BUFFER_FRAMES) == 0;
        if (!mixerOpen) {
            Log::Warning(std::string("No sound: ") + Mix_GetError());
            return false;
        }
        Mix_AllocateChannels(kChannels);
        return true;
    }

    void Close() override
    {
        if (mixerOpen) {
            Mix_CloseAudio();
            mixerOpen = false;
        }
        if (subsystemUp) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystemUp = false;
        }
    }

    // Quitting the subsystem waits on SDL's device watching thread (up to a
    // tenth of a second): on the way out it is left up until the process ends.
    void LeaveFailed() override { subsystemUp = mixerOpen = false; }

    bool SubsystemUp() const { return subsystemUp; }

private:
    bool subsystemUp = false;
    bool mixerOpen = false;
};
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(double idleSeconds)
{
    auto driver = std::make_unique<MixerDriver>();
    bool opened = driver->Open();
    if (!opened && !driver->SubsystemUp()) {
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
    OnDemandAudioDevice::Options options;
    options.idleSeconds = idleSeconds;
    options.retrySeconds = idleSeconds;
#ifdef __EMSCRIPTEN__
    options.closerThread = false;  // the page has no threads: the device stays open, as the browser drives it
#endif
    if (opened) {
        backend->channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)));
        Mix_QuerySpec(&backend->frequency, nullptr, &backend->outputChannels);
    } else {
        // No device now: silent for the session, as without a driver. What
        // the driver set up (its device-watching thread polls ten times a
        // second) goes once the game is past start-up.
        backend->silent = std::make_unique<SilentAudioBackend>();
        options.retrySeconds = std::numeric_limits<double>::infinity();
    }
    auto start = opened ? OnDemandAudioDevice::Start::Opened : OnDemandAudioDevice::Start::OpenFailed;
    backend->device = std::make_shared<OnDemandAudioDevice>(std::move(driver), start, options);
    backend->device->AddClient(*backend);
    return backend;
}

MixerAudioBackend::~MixerAudioBackend()
{
    device->RemoveClient(*this);
    auto use = device->IfOpen();
    if (use) {
        Mix_HaltChannel(-1);
    }
    chunks.clear();  // the device closes when its last user lets it go
}

bool MixerAudioBackend::InUse()
{
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const Channel& channel = channels[i];
        if (channel.voice && !(channel.loop && channel.volume <= 0.0f) && Mix_Playing(static_cast<int>(i))) {
            return true;
        }
    }
    return false;
}

void MixerAudioBackend::OnClosing()
{
    // Only its own channels: the speech output lets go of its own (halting
    // its channel here would drop its effect under it).
    for (std::size_t i = 0; i < channels.size(); ++i) {
        Channel& channel = channels[i];
        if (channel.voice && Mix_Playing(static_cast<int>(i))) {
            if (channel.loop) {
                parked[channel.voice] = {channel.file, channel.volume};
            }
            Mix_HaltChannel(static_cast<int>(i));
        }
        channel = {};
    }
}

void MixerAudioBackend::CheckFormat()
{
    // The device may come back in another format (another output was
    // plugged in): chunks are decoded for the format they play in.
    int nowFrequency = 0;
    int nowChannels = 0;
    Mix_QuerySpec(&nowFrequency, nullptr, &nowChannels);
    if (nowFrequency != frequency || nowChannels != outputChannels) {
        chunks.clear();
        frequency = nowFrequency;
        outputChannels = nowChannels;
    }
    channels.assign(static_cast<std::size_t>(Mix_AllocateChannels(-1)), Channel{});
}

Mix_Chunk* MixerAudioBackend::Chunk(const std::string& file)
{
    auto found = chunks.find(file);
    if (found != chunks.end()) {
        return found->second.get();
    }
    OwnedChunk chunk(Mix_LoadWAV(file.c_str()));
    if (!chunk) {
        Log::Error("Cannot read the sound " + file + ": " + Mix_GetError());
    }
    return (chunks[file] = std::move(chunk)).get();
}

AudioBackend::Voice MixerAudioBackend::Start(Voice voice, const std::string& file, float volume, bool loop)
{
    Mix_Chunk* chunk = Chunk(file);
    if (!chunk) {
        return 0;
    }
    // Volume first, so that the sound's first samples are mixed at its level.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channels.size()) {
        return 0;  // every channel busy: a short effect is skipped rather than cutting another
    }
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) {
        return 0;
    }
    channels[static_cast<std::size_t>(channel)] = {voice, file, loop, volume};
    return voice;
}

AudioBackend::Voice MixerAudioBackend::Play(const std::filesystem::path& path, float volume, bool loop)
{
    if (silent) {
        return silent->Play(path, volume, loop);
    }
    std::string file = path.string();
    if (loop && volume <= 0.0f) {
        auto use = device->IfOpen();
        auto known = chunks.find(file);
        if (!use && known != chunks.end() && known->second) {
            Voice voice = next++;
            parked[voice] = {file, volume};  // silent: no need to wake the device for it
            return voice;
        }
    }
    auto use = device->ForPlaying();
    if (!use) {
        return 0;
    }
    if (use.Reopened()) {
        CheckFormat();
    }
    Voice voice = Start(next, file, volume, loop);
    if (voice) {
        ++next;
    }
    return voice;
}

int MixerAudioBackend::ChannelOf(Voice voice) const
{
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (channels[i].voice == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MixerAudioBackend::Stop(Voice voice)
{
    if (silent) {
        silent->Stop(voice);
        return;
    }
    auto use = device->IfOpen();
    if (parked.erase(voice) || !use) {
        return;
    }
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channels[static_cast<std::size_t>(channel)] = {};
    }
}

bool MixerAudioBackend::IsPlaying(Voice voice) const
{
    if (silent) {
        return silent->IsPlaying(voice);
    }
    auto use = device->IfOpen();
    if (parked.count(voice)) {
        return true;
    }
    int channel = use && voice ? ChannelOf(voice) : -1;
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(Voice voice, float volume)
{
    if (silent) {
        silent->SetVolume(voice, volume);
        return;
    }
    {
        auto use = device->IfOpen();
        auto found = parked.find(voice);
        if (found == parked.end()) {
            int channel = use ? ChannelOf(voice) : -1;
            if (channel >= 0) {
                Mix_Volume(channel, MixerVolume(volume));
                channels[static_cast<std::size_t>(channel)].volume = volume;
            }
            return;
        }
        if (volume <= 0.0f) {
            found->second.volume = volume;
            return;
        }
    }
    // A silent loop turned up: it plays again, from its beginning, as the same voice.
    auto use = device->ForPlaying();
    auto found = parked.find(voice);
    if (found == parked.end()) {
        return;
    }
    std::string file = found->second.file;
    parked.erase(found);
    if (use) {
        if (use.Reopened()) {
            CheckFormat();
        }
        Start(voice, file, volume, true);
    }
}

}  // namespace Platform
