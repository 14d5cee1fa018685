// SPDX-License-Identifier: GPL-3.0-or-later
// The first sound after the game sat still: its sound device was closed
// after idle and the sound opens it again. Measured from the request
// (MixerAudioBackend::Play, what a tap's click calls) to the first mixed
// buffer that holds its samples, against the same sound on a device that
// is already open. Runs on SDL's dummy driver unless SDL_AUDIODRIVER names
// another; skipped when no device opens.

#include "Platform/Resources/Resources.h"
#include "Platform/Sdl/MixerAudioBackend.h"

#include <SDL_mixer.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the mixer first hands the device a buffer that is not silence.
struct FirstSamples {
    std::atomic<bool> armed{false};
    std::atomic<Clock::rep> at{0};
};

void OnMixed(void* self, Uint8* stream, int length)
{
    auto& first = *static_cast<FirstSamples*>(self);
    if (!first.armed) {
        return;
    }
    for (int i = 0; i < length; ++i) {
        if (stream[i]) {
            first.at = Clock::now().time_since_epoch().count();
            first.armed = false;
            return;
        }
    }
}

void FirstSound(benchmark::State& state, bool afterIdle)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // After idle: closed as soon as the last click has ended.
    auto mixer = Platform::MixerAudioBackend::Open(afterIdle ? 0.001 : 3600.0);
    if (!mixer || !mixer->Device()->IsOpen()) {
        state.SkipWithError("no sound device opens");
        return;
    }
    auto click = Platform::Resources::FindFile("Sounds/ClickSFX.ogg");
    if (!click) {
        state.SkipWithError("no ClickSFX in the resources");
        return;
    }
    FirstSamples first;
    double playSeconds = 0.0;
    double worst = 0.0;
    int round = 0;
    Platform::AudioBackend::Voice voice = mixer->Play(*click, 0.0f, false);  // decodes the file once
    for (auto _ : state) {
        state.PauseTiming();
        mixer->Stop(voice);
        if (afterIdle) {
            for (int i = 0; i < 1000 && !mixer->Device()->IsClosed(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (!mixer->Device()->IsClosed()) {
                state.SkipWithError("the idle device did not close");
                return;
            }
        } else {
            Mix_SetPostMix(&OnMixed, &first);
        }
        // Requests land anywhere in the mixer's period, as taps do.
        std::this_thread::sleep_for(std::chrono::microseconds(2300 * (round++ % 10)));
        first.at = 0;
        first.armed = true;
        state.ResumeTiming();

        auto asked = Clock::now();
        voice = mixer->Play(*click, 1.0f, false);
        auto played = Clock::now();
        if (afterIdle) {
            Mix_SetPostMix(&OnMixed, &first);  // the reopened mixer starts without one
        }
        for (int i = 0; i < 2000 && first.at == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        if (!voice || first.at == 0) {
            state.SkipWithError("the sound was not mixed");
            return;
        }
        double seconds = std::chrono::duration<double>(Clock::duration(first.at.load()) - asked.time_since_epoch()).count();
        state.SetIterationTime(seconds);
        playSeconds += std::chrono::duration<double>(played - asked).count();
        worst = std::max(worst, seconds);
    }
    Mix_SetPostMix(nullptr, nullptr);
    state.counters["play_call_ms"] = benchmark::Counter(playSeconds * 1e3 / static_cast<double>(state.iterations()));
    state.counters["slowest_ms"] = worst * 1e3;
}

void BM_FirstSoundAfterIdle(benchmark::State& state) { FirstSound(state, true); }
void BM_FirstSoundOnOpenDevice(benchmark::State& state) { FirstSound(state, false); }

BENCHMARK(BM_FirstSoundAfterIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstSoundOnOpenDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
