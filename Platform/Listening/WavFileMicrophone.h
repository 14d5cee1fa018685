// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Listening/Microphone.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

// A recorded WAV file heard in place of the microphone, so that tests,
// scripts and the tour listen without a device. It plays from the start at
// each Start, then goes on with silence, as a room does after the reader
// stops. In real time by default; `fast` hands the samples over as quickly
// as the listener takes them (tests), with `silenceSeconds` of silence
// after the file. `failAfterSeconds` makes it fail there, as an unplugged
// microphone does.
class WavFileMicrophone final : public Microphone {
public:
    struct Options {
        bool fast = false;
        double silenceSeconds = -1.0;  // after the file; negative: until stopped
        double failAfterSeconds = -1.0;
    };

    // Null, with `why`, when the file cannot be read or is not 16-bit PCM.
    static std::unique_ptr<WavFileMicrophone> Open(const std::string& file, std::string& why, Options options);
    static std::unique_ptr<WavFileMicrophone> Open(const std::string& file, std::string& why)
    {
        return Open(file, why, Options{});
    }
    // 16-bit PCM WAV bytes as mono samples at SAMPLE_RATE; nothing when they are not.
    static std::optional<std::vector<std::int16_t>> Decode(const std::vector<unsigned char>& bytes, std::string& why);

    WavFileMicrophone(std::vector<std::int16_t> samples, Options options)
        : samples(std::move(samples)), options(options)
    {
    }
    ~WavFileMicrophone() override;
    bool Start(CaptureBuffer& into, std::string& why) override;
    void Stop() override;
    bool Failed() const override { return failed; }

private:
    void Play(CaptureBuffer& into);

    std::vector<std::int16_t> samples;
    Options options;
    std::thread player;
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    CaptureBuffer* buffer = nullptr;
};

}  // namespace Platform
