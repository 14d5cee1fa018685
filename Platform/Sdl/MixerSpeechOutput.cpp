#include "Platform/Sdl/MixerSpeechOutput.h"

#include "Platform/Core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Platform {

std::unique_ptr<MixerSpeechOutput> MixerSpeechOutput::Open()
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        return nullptr;  // no mixer open
    }
    if (format != AUDIO_S16SYS || channels < 1) {
        Log::Warning("No speech: the sound device does not take 16-bit samples");
        return nullptr;
    }
    std::unique_ptr<MixerSpeechOutput> output(new MixerSpeechOutput());
    output->deviceRate = frequency;
    output->deviceChannels = channels;
    output->silence.assign(static_cast<std::size_t>(4096 * channels), 0);
    output->chunk.reset(Mix_QuickLoad_RAW(output->silence.data(), static_cast<Uint32>(output->silence.size())));
    if (!output->chunk) {
        return nullptr;
    }
    return output;
}

MixerSpeechOutput::~MixerSpeechOutput() { Release(); }

void MixerSpeechOutput::Release()
{
    if (channel >= 0) {
        Mix_UnregisterEffect(channel, &MixerSpeechOutput::Mix);
        Mix_HaltChannel(channel);
        channel = -1;
    }
}

std::uint64_t MixerSpeechOutput::Begin(int sampleRate)
{
    Release();
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex);
        number = ++stream;
        sourceRate = std::max(1, sampleRate);
        queued.clear();
        position = 0.0;
        played = 0;
    }
    channel = Mix_PlayChannel(-1, chunk.get(), -1);
    if (channel >= 0) {
        Mix_Volume(channel, volume);
        Mix_RegisterEffect(channel, &MixerSpeechOutput::Mix, nullptr, this);
    } else {
        Log::Warning("No free sound channel for speech");
    }
    return number;
}

void MixerSpeechOutput::Queue(std::uint64_t number, const std::int16_t* samples, std::size_t count)
{
    std::lock_guard lock(mutex);
    if (number == stream) {
        queued.insert(queued.end(), samples, samples + count);
    }
}

void MixerSpeechOutput::Halt()
{
    Release();
    std::lock_guard lock(mutex);
    ++stream;
    queued.clear();
}

void MixerSpeechOutput::SetVolume(float value)
{
    volume = static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (channel >= 0) {
        Mix_Volume(channel, volume);
    }
}

std::uint64_t MixerSpeechOutput::PlayedSamples() const
{
    std::lock_guard lock(mutex);
    return played;
}

void MixerSpeechOutput::Mix(int, void* data, int length, void* self)
{
    // Runs on the audio thread: the device's interleaved 16-bit frames, filled
    // from the queue with linear interpolation from the synthesiser's rate.
    auto& output = *static_cast<MixerSpeechOutput*>(self);
    auto* frames = static_cast<std::int16_t*>(data);
    std::size_t frameCount = static_cast<std::size_t>(length) / sizeof(std::int16_t) / static_cast<std::size_t>(output.deviceChannels);
    std::lock_guard lock(output.mutex);
    double step = static_cast<double>(output.sourceRate) / output.deviceRate;
    for (std::size_t i = 0; i < frameCount; ++i) {
        std::int16_t value = 0;
        if (!output.queued.empty()) {
            double next = output.queued.size() > 1 ? output.queued[1] : output.queued[0];
            value = static_cast<std::int16_t>(std::lround(output.queued[0] + (next - output.queued[0]) * output.position));
            output.position += step;
            while (output.position >= 1.0 && !output.queued.empty()) {
                output.position -= 1.0;
                output.queued.pop_front();
                ++output.played;
            }
        }
        for (int c = 0; c < output.deviceChannels; ++c) {
            frames[i * static_cast<std::size_t>(output.deviceChannels) + static_cast<std::size_t>(c)] = value;
        }
    }
}

}  // namespace Platform
