// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// Where a synthesiser's sound goes: a stream of 16-bit mono samples played
// through the game's audio. Begin, Halt and SetVolume come from the main
// thread; Queue from the synthesiser's thread, for the stream Begin gave.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // Drops what is queued and starts a new stream; returns its number.
    virtual std::uint64_t Begin(int sampleRate) = 0;
    // Adds samples to the stream (ignored when it is no longer the current one).
    virtual void Queue(std::uint64_t stream, const std::int16_t* samples, std::size_t count) = 0;
    virtual void Halt() = 0;
    virtual void SetVolume(float volume) = 0;
    // How many samples of the current stream have been played.
    virtual std::uint64_t PlayedSamples() const = 0;
};

}  // namespace Platform
