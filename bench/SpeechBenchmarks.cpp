// SPDX-License-Identifier: GPL-3.0-or-later
// Reading aloud with libespeak-ng: the start latency from the touch of a
// speaker (SpeechReader::Read, what the button calls) to the first sample
// handed to the sound output, and the CPU the whole speech path takes while
// a 30-word story is spoken through SDL2_mixer (SDL's dummy audio driver,
// which plays in real time without a device).

#include "Platform/Core/Clock.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Sdl/MixerAudioBackend.h"
#include "Platform/Sdl/MixerSpeechOutput.h"
#include "Platform/Speech/EspeakSpeechBackend.h"
#include "Platform/Speech/SpeechReader.h"
#include "Platform/Ui/TextLabel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStory =
    "God made the first man, Adam, and the first woman, Eve. He gave them a lovely garden full of trees and "
    "fruit. God said, you may eat from every tree but one.";  // 30 words

// Passes the samples on (when there is a sound output) and notes when the
// first one of each stream arrives.
class TimedOutput final : public Platform::SpeechOutput {
public:
    explicit TimedOutput(std::unique_ptr<Platform::SpeechOutput> inner) : inner(std::move(inner)) {}
    std::uint64_t Begin(int rate) override
    {
        std::lock_guard lock(mutex);
        first.reset();
        current = inner ? inner->Begin(rate) : current + 1;
        return current;
    }
    void Queue(std::uint64_t stream, const std::int16_t* samples, std::size_t count) override
    {
        {
            std::lock_guard lock(mutex);
            if (stream == current && !first) {
                first = Clock::now();
                arrived.notify_all();
            }
        }
        if (inner) {
            inner->Queue(stream, samples, count);
        }
    }
    void Halt() override
    {
        if (inner) {
            inner->Halt();
        }
    }
    void SetVolume(float volume) override
    {
        if (inner) {
            inner->SetVolume(volume);
        }
    }
    std::uint64_t PlayedSamples() const override { return inner ? inner->PlayedSamples() : 0; }

    Clock::time_point WaitForFirst()
    {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return first.has_value(); });
        return *first;
    }

private:
    std::unique_ptr<Platform::SpeechOutput> inner;
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<Clock::time_point> first;
    std::uint64_t current = 0;
};

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Platform::ReadAloudOptions EnglishVoice()
{
    Platform::ReadAloudOptions options;
    options.voice = {"en", "f5", 50, 135};
    return options;
}

// libespeak-ng keeps global state that does not survive a second
// initialisation in one process, so both benchmarks share one back-end: the
// synthesiser feeding the mixer (SDL's dummy driver) through the timing output.
struct SharedSpeech {
    std::unique_ptr<Platform::MixerAudioBackend> mixer;
    TimedOutput* timed = nullptr;
    std::string why;

    SharedSpeech()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = Platform::MixerAudioBackend::Open();
        auto output = std::make_unique<TimedOutput>(mixer ? Platform::MixerSpeechOutput::Open(mixer.get()) : nullptr);
        timed = output.get();
        if (auto backend = Platform::EspeakSpeechBackend::Open(std::move(output), why)) {
            Platform::SpeechBackend::Set(std::move(backend));
        } else {
            timed = nullptr;
        }
    }
    ~SharedSpeech() { Platform::SpeechBackend::Set(nullptr); }  // before the mixer closes
    static SharedSpeech& Get()
    {
        static SharedSpeech speech;
        return speech;
    }
};

void BM_ReadAloudStartLatency(benchmark::State& state)
{
    SharedSpeech& speech = SharedSpeech::Get();
    if (!speech.timed) {
        state.SkipWithError(speech.why.c_str());
        return;
    }
    Platform::FakeClock clock;
    Platform::Engine engine(&clock);
    auto* label = engine.CreateObject("Story")->AddComponent<Platform::TextLabel>();
    label->SetText(kStory);
    std::vector<double> latencies;
    for (auto _ : state) {
        Clock::time_point tap = Clock::now();
        Platform::SpeechReader::Read(*label, EnglishVoice());
        Clock::time_point first = speech.timed->WaitForFirst();
        latencies.push_back(std::chrono::duration<double, std::milli>(first - tap).count());
        Platform::SpeechReader::Stop();
    }
    Platform::SpeechReader::Reset();
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["max_ms"] = latencies.back();
}
BENCHMARK(BM_ReadAloudStartLatency)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Speak30WordStoryCpu(benchmark::State& state)
{
    SharedSpeech& speech = SharedSpeech::Get();
    if (!speech.timed || !speech.mixer) {
        state.SkipWithError(speech.timed ? "no sound mixer" : speech.why.c_str());
        return;
    }
    Platform::FakeClock clock;
    Platform::Engine engine(&clock);
    auto* label = engine.CreateObject("Story")->AddComponent<Platform::TextLabel>();
    label->SetText(kStory);
    double cpu = 0.0;
    double wall = 0.0;
    double spoken = 0.0;
    double worstLag = 0.0;  // how long after its start (on the audio clock) a word was lit
    auto words = Platform::SpokenWords::Split(label->Text());
    for (auto _ : state) {
        double cpuStart = ProcessCpuSeconds();
        Clock::time_point start = Clock::now();
        Platform::SpeechReader::Read(*label, EnglishVoice());
        // The frame loop while the voice speaks: one step per 60th of a second.
        while (Platform::SpeechReader::IsSpeaking()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            clock.Advance(1.0 / 60.0);
            std::optional<std::pair<std::size_t, std::size_t>> before = label->Lit();
            engine.Step();
            auto lit = label->Lit();
            if (lit && lit != before) {
                auto progress = Platform::SpeechBackend::Current().Progress();
                auto starts = Platform::SpokenWords::Align(words, progress.events, progress.length);
                for (std::size_t i = 0; i < words.size(); ++i) {
                    if (words[i].begin == lit->first) {
                        worstLag = std::max(worstLag, progress.played - starts[i]);
                    }
                }
            }
        }
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        spoken += Platform::SpeechBackend::Current().Progress().length;
    }
    Platform::SpeechReader::Reset();
    state.counters["max_highlight_lag_ms"] = worstLag * 1000.0;
    state.counters["cpu_ms"] = cpu * 1000.0;
    state.counters["spoken_s"] = spoken;
    state.counters["cpu_percent_of_one_core"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
}
BENCHMARK(BM_Speak30WordStoryCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
