// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Sdl/MixerSpeechOutput.h"

#include "Platform/Core/Log.h"
#include "Platform/Sdl/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace Platform {

// Plays a stream of speech samples by rewriting the output of a mixer channel that loops silence.
// Begin claims a channel and numbers a new stream, Queue appends samples under that number, and
// the mixer calls Mix on its audio thread to resample them into the device's buffer and report
// progress to the clock PlayedSamples reads. The queue, position, source rate and clock are
// guarded by the mutex. Channel calls are made with the device held but the mutex free, because
// Mix takes the mutex while the mixer holds its own audio lock.
std::unique_ptr<MixerSpeechOutput> MixerSpeechOutput::Open(const MixerAudioBackend* mixer)
{
    if (!mixer) {
        mixer = dynamic_cast<const MixerAudioBackend*>(&AudioBackend::Current());
    }
    if (!mixer) {
        return nullptr;  // no mixer open
    }
    std::unique_ptr<MixerSpeechOutput> output(new MixerSpeechOutput());
    output->device = mixer->Device();
    {
        auto use = output->device->ForPlaying();
        if (!use) {
            return nullptr;
        }
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
            return nullptr;
        }
        // Mix writes std::int16_t frames straight into the mixer's buffer and divides by the
        // channel count.
        if (format != AUDIO_S16SYS || channels < 1) {
            Log::Warning("No speech: the sound device does not take 16-bit samples");
            return nullptr;
        }
        output->ReadFormat();
        // Room for up to eight output channels: the device may come back with more.
        output->silence.assign(4096 * 8, 0);
        // The chunk points into `silence` without copying it, so the vector must not be resized
        // while the chunk exists.
        output->chunk.reset(Mix_QuickLoad_RAW(output->silence.data(), static_cast<Uint32>(output->silence.size())));
        if (!output->chunk) {
            return nullptr;
        }
    }
    output->device->AddClient(*output);
    return output;
}

MixerSpeechOutput::~MixerSpeechOutput()
{
    if (!device) {
        return;
    }
    device->RemoveClient(*this);
    auto use = device->IfOpen();
    Release(static_cast<bool>(use));
}

void MixerSpeechOutput::ReadFormat()
{
    int frequency = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, nullptr, &channels) != 0) {
        deviceRate = frequency;
        deviceChannels = std::max(1, channels);
    }
}

// The index is forgotten even when the device is closed: after a reopening the same number may
// belong to another sound.
void MixerSpeechOutput::Release(bool open)
{
    if (channel >= 0 && open) {
        Mix_UnregisterEffect(channel, &MixerSpeechOutput::Mix);
        Mix_HaltChannel(channel);
    }
    channel = -1;
}

// A stream that got no channel doesn't count, even with samples queued, so it can't hold the
// device open.
bool MixerSpeechOutput::InUse()
{
    std::lock_guard lock(mutex);
    // Until the last samples have left the speaker, not only the mixer.
    return channel >= 0 && (!queued.empty() || clock.Sounding());
}

void MixerSpeechOutput::OnClosing() { Release(true); }

std::uint64_t MixerSpeechOutput::Begin(int sampleRate)
{
    auto use = device->ForPlaying();
    // The old effect goes before ReadFormat runs, since Mix reads the device's rate and channel
    // count and ReadFormat changes them without the mutex.
    Release(static_cast<bool>(use));
    if (use.Reopened()) {
        ReadFormat();
    }
    std::uint64_t number = 0;
    {
        std::lock_guard lock(mutex);
        number = ++stream;
        sourceRate = std::max(1, sampleRate);
        queued.clear();
        position = 0.0;
        // The device plays a mixed buffer after the one it is playing: the
        // buffer asked for is the least delay there is.
        clock.Restart(static_cast<double>(MixerAudioBackend::BUFFER_FRAMES) * sourceRate / deviceRate);
    }
    if (!use) {
        return number;  // no device: the stream is never played
    }
    channel = Mix_GroupAvailable(-1);
    if (channel >= 0) {
        Mix_Volume(channel, volume);
        // Registered before the channel starts, so that the first buffer mixed already passes
        // through Mix.
        Mix_RegisterEffect(channel, &MixerSpeechOutput::Mix, nullptr, this);
        if (Mix_PlayChannel(channel, chunk.get(), -1) != channel) {
            Mix_UnregisterEffect(channel, &MixerSpeechOutput::Mix);
            channel = -1;
        }
    }
    if (channel < 0) {
        Log::Warning("No free sound channel for speech");
    }
    return number;
}

void MixerSpeechOutput::Queue(std::uint64_t number, const std::int16_t* samples, std::size_t count)
{
    std::lock_guard lock(mutex);
    // Samples still arriving for a stream that was halted or replaced are dropped here.
    if (number == stream) {
        queued.insert(queued.end(), samples, samples + count);
    }
}

void MixerSpeechOutput::Halt()
{
    auto use = device->IfOpen();
    Release(static_cast<bool>(use));
    std::lock_guard lock(mutex);
    // Moving the number on makes a late Queue for the halted stream miss.
    ++stream;
    queued.clear();
}

void MixerSpeechOutput::SetVolume(float value)
{
    auto use = device->IfOpen();
    // Kept even without a channel; Begin applies it to the next one.
    volume = static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (use && channel >= 0) {
        Mix_Volume(channel, volume);
    }
}

std::uint64_t MixerSpeechOutput::PlayedSamples() const
{
    std::lock_guard lock(mutex);
    return clock.Heard();
}

void MixerSpeechOutput::Mix(int, void* data, int length, void* self)
{
    // Runs on the audio thread: the device's interleaved 16-bit frames, filled
    // from the queue with linear interpolation from the synthesiser's rate.
    auto& output = *static_cast<MixerSpeechOutput*>(self);
    auto* frames = static_cast<std::int16_t*>(data);
    std::size_t frameCount = static_cast<std::size_t>(length) / sizeof(std::int16_t) / static_cast<std::size_t>(output.deviceChannels);
    std::lock_guard lock(output.mutex);
    // Source samples per device frame: 22050 Hz on a 44100 Hz device gives 0.5, so samples 100 and
    // 200 come out as 100, 150, 200, 200. The last sample has no successor and is held.
    double step = static_cast<double>(output.sourceRate) / output.deviceRate;
    std::uint64_t taken = 0;
    std::size_t idleFrames = 0;
    for (std::size_t i = 0; i < frameCount; ++i) {
        std::int16_t value = 0;
        if (output.queued.empty()) {
            ++idleFrames;
        } else {
            double next = output.queued.size() > 1 ? output.queued[1] : output.queued[0];
            value = static_cast<std::int16_t>(std::lround(output.queued[0] + (next - output.queued[0]) * output.position));
            output.position += step;
            // A source rate above the device's can use up more than one sample per frame.
            while (output.position >= 1.0 && !output.queued.empty()) {
                output.position -= 1.0;
                output.queued.pop_front();
                ++taken;
            }
        }
        for (int c = 0; c < output.deviceChannels; ++c) {
            frames[i * static_cast<std::size_t>(output.deviceChannels) + static_cast<std::size_t>(c)] = value;
        }
    }
    // Idle frames are converted to source samples too, the unit of `taken`.
    output.clock.Mixed(taken, static_cast<double>(idleFrames) * step);
}

}  // namespace Platform
