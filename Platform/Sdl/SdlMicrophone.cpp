// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/SdlMicrophone.h"

#include <SDL.h>

namespace Platform {

// Records mono 16-bit sound from the default microphone into a CaptureBuffer the caller owns.
// Start opens the device and lets it run; from then on SDL calls Captured on its own audio thread,
// which pushes each block into the buffer. The buffer must therefore outlive the recording, until
// Stop or destruction closes the device.
SdlMicrophone::~SdlMicrophone() { Stop(); }

bool SdlMicrophone::Start(CaptureBuffer& into, std::string& why)
{
    Stop();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("the sound system cannot start (") + SDL_GetError() + ")";
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;  // 32 ms blocks
    wanted.callback = [](void* self, Uint8* stream, int length) { Captured(self, stream, length); };
    wanted.userdata = this;
    // Set before the device runs, since the callback reads it from another thread.
    buffer = &into;
    // SDL converts whatever the device records to the format asked for.
    device = SDL_OpenAudioDevice(nullptr, 1, &wanted, nullptr, 0);
    if (device == 0) {
        why = std::string("there is no microphone (") + SDL_GetError() + ")";
        buffer = nullptr;
        return false;
    }
    // SDL opens devices paused, so no block arrives before this call.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlMicrophone::Stop()
{
    if (device != 0) {
        SDL_CloseAudioDevice(device);  // waits for a running callback
        device = 0;
    }
    // Cleared only after the close, when no callback can still be reading it.
    buffer = nullptr;
}

// An open device reports stopped once it is lost, for example unplugged; after Stop this is false.
bool SdlMicrophone::Failed() const { return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED; }

void SdlMicrophone::Captured(void* self, std::uint8_t* stream, int length)
{
    auto& microphone = *static_cast<SdlMicrophone*>(self);
    if (microphone.buffer && length > 0) {
        // SDL gives the length in bytes: 1024 bytes make 512 samples.
        microphone.buffer->Push(reinterpret_cast<const std::int16_t*>(stream),
                                static_cast<std::size_t>(length) / sizeof(std::int16_t));
    }
}

}  // namespace Platform
