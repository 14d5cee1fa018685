// SPDX-License-Identifier: GPL-3.0-or-later
// Listening with PocketSphinx on a reading synthesised with libespeak-ng and
// heard through the file microphone: the share of one core the recogniser
// takes for each second of sound (fed as fast as it decodes, so CPU time
// over sound time is its load at real time), and, in real time, how long
// after the touch the first word is marked and how long after each word's
// end of sound it is marked.

#include "Platform/Listening/PocketSphinxListener.h"
#include "Platform/Listening/WavFileMicrophone.h"
#include "Platform/Speech/SpokenWords.h"
#include "tests/Platform/Listening/SpokenReading.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

const char* kStory =
    "God made the first man, Adam, and the first woman, Eve. He gave them a lovely garden full of trees and fruit. "
    "God said, you may eat from every tree but one.";

std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    for (const WordRange& word : SpokenWords::Split(text)) {
        words.push_back(text.substr(word.begin, word.end - word.begin));
    }
    return words;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

std::vector<std::int16_t>& Reading()
{
    static std::vector<std::int16_t> samples = [] {
        Testing::SpokenReading speech;
        std::string why;
        return speech.Open(why) ? speech.Say({{kStory, 1.0}}, {"en-us", 130, 50}) : std::vector<std::int16_t>{};
    }();
    return samples;
}

void BM_ListenCoreShare(benchmark::State& state)
{
    if (Reading().empty()) {
        state.SkipWithError("no espeak-ng");
        return;
    }
    PocketSphinxListener listener(SpeechModel::DefaultRoots(""));
    std::string why;
    if (!listener.HasModel("en-us", why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    double soundSeconds = 0.0;
    double cpu = 0.0;
    int pass = 0;
    for (auto _ : state) {
        // The model loads on the first pass; it is kept across readings.
        Microphone::Set(std::make_unique<WavFileMicrophone>(Reading(), WavFileMicrophone::Options{true, 0.0, -1.0}));
        double start = CpuSeconds();
        listener.Listen({"en-us", Words(kStory), {0}});
        ListeningProgress progress;
        while ((progress = listener.Progress()).listening) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (pass++ > 0) {
            cpu += CpuSeconds() - start;
            soundSeconds += progress.seconds;
        }
    }
    Microphone::Set(nullptr);
    state.counters["core_share_at_real_time"] = soundSeconds > 0 ? cpu / soundSeconds : 0.0;
}
BENCHMARK(BM_ListenCoreShare)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_ListenFirstMarkAfterTouch(benchmark::State& state)
{
    if (Reading().empty()) {
        state.SkipWithError("no espeak-ng");
        return;
    }
    double firstMark = 0.0;
    double lag = 0.0;
    int lags = 0;
    for (auto _ : state) {
        // A listener of its own: the model loads after the touch, as the first reading of a run does.
        PocketSphinxListener listener(SpeechModel::DefaultRoots(""));
        Microphone::Set(std::make_unique<WavFileMicrophone>(Reading(), WavFileMicrophone::Options{false, 0.5, -1.0}));
        auto touched = Clock::now();
        listener.Listen({"en-us", Words(kStory), {0}});
        std::size_t seen = 0;
        ListeningProgress progress;
        while ((progress = listener.Progress()).listening) {
            for (; seen < progress.words.size(); ++seen) {
                double at = std::chrono::duration<double>(Clock::now() - touched).count();
                if (seen == 0) {
                    firstMark += at;
                }
                // The sound's clock says when the listener settled the word;
                // the wall clock, when the game could mark it.
                lag += at - progress.words[seen].seconds;
                ++lags;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Microphone::Set(nullptr);
    state.counters["first_mark_s"] = firstMark / static_cast<double>(state.iterations());
    state.counters["mark_after_sound_s"] = lags ? lag / lags : 0.0;
}
BENCHMARK(BM_ListenFirstMarkAfterTouch)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
