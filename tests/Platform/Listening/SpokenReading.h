// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Listening/Microphone.h"
#include "Platform/Listening/WavFileMicrophone.h"
#include "Platform/Speech/EspeakSpeechBackend.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Testing {

// Readings made at test time with libespeak-ng: each part of a reading is
// synthesised in a voice at a rate and a pitch, parts joined by silence,
// and the whole turned into the microphone's 16 kHz samples.
class SpokenReading {
public:
    struct Voice {
        std::string name = "en-us";
        int wordsPerMinute = 130;
        int pitch = 50;
    };

    // False (and `why`) when espeak-ng cannot speak here. One synthesiser
    // for the process: the library cannot start again once shut down.
    bool Open(std::string& why)
    {
        static Capture* capture = nullptr;
        static std::unique_ptr<Platform::EspeakSpeechBackend> shared = [&] {
            auto made = std::make_unique<Capture>();
            capture = made.get();
            return Platform::EspeakSpeechBackend::Open(std::move(made), why);
        }();
        output = capture;
        speech = shared.get();
        if (!speech && why.empty()) {
            why = "espeak-ng is not installed";
        }
        return speech != nullptr;
    }

    // The parts' sound: text, then `pauseAfter` seconds of silence.
    struct Part {
        std::string text;
        double pauseAfter = 0.3;
    };
    std::vector<std::int16_t> Say(const std::vector<Part>& parts, const Voice& voice)
    {
        // Half a second of room before the reader starts, as a microphone hears.
        std::vector<std::int16_t> at22k(static_cast<std::size_t>(speech->SampleRate() / 2), 0);
        for (const Part& part : parts) {
            speech->Speak({part.text, {voice.name, "", voice.pitch, voice.wordsPerMinute}, 1.0, 1.0f});
            for (int i = 0; i < 4000 && speech->Progress().length < 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            {
                std::lock_guard lock(output->mutex);
                at22k.insert(at22k.end(), output->samples.begin(), output->samples.end());
            }
            at22k.insert(at22k.end(), static_cast<std::size_t>(part.pauseAfter * speech->SampleRate()), 0);
        }
        return Resample(at22k, speech->SampleRate());
    }

    static std::vector<unsigned char> Wav(const std::vector<std::int16_t>& samples, int rate, int channels = 1)
    {
        std::vector<unsigned char> bytes;
        bytes.reserve(44 + samples.size() * 2);
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
            }
        };
        auto put16 = [&](std::uint16_t v) {
            bytes.push_back(static_cast<unsigned char>(v));
            bytes.push_back(static_cast<unsigned char>(v >> 8));
        };
        auto text = [&](const char* t) {
            for (int i = 0; i < 4; ++i) {
                bytes.push_back(static_cast<unsigned char>(t[i]));
            }
        };
        std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
        text("RIFF");
        put32(36 + data);
        text("WAVE");
        text("fmt ");
        put32(16);
        put16(1);
        put16(static_cast<std::uint16_t>(channels));
        put32(static_cast<std::uint32_t>(rate));
        put32(static_cast<std::uint32_t>(rate * channels * 2));
        put16(static_cast<std::uint16_t>(channels * 2));
        put16(16);
        text("data");
        put32(data);
        for (std::int16_t s : samples) {
            put16(static_cast<std::uint16_t>(s));
        }
        return bytes;
    }

    static std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& samples, int rate)
    {
        std::string why;
        auto decoded = Platform::WavFileMicrophone::Decode(Wav(samples, rate), why);
        return decoded ? *decoded : std::vector<std::int16_t>{};
    }

private:
    struct Capture final : Platform::SpeechOutput {
        std::uint64_t Begin(int) override
        {
            std::lock_guard lock(mutex);
            samples.clear();
            return ++stream;
        }
        void Queue(std::uint64_t number, const std::int16_t* data, std::size_t count) override
        {
            std::lock_guard lock(mutex);
            if (number == stream) {
                samples.insert(samples.end(), data, data + count);
            }
        }
        void Halt() override {}
        void SetVolume(float) override {}
        // Played as fast as it is made: the backend finishes at once.
        std::uint64_t PlayedSamples() const override
        {
            std::lock_guard lock(mutex);
            return samples.size();
        }
        mutable std::mutex mutex;
        std::uint64_t stream = 0;
        std::vector<std::int16_t> samples;
    };
    Capture* output = nullptr;
    Platform::EspeakSpeechBackend* speech = nullptr;
};

}  // namespace Testing
