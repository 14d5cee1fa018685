#pragma once

#include "Platform/Speech/SpeechBackend.h"
#include "Platform/Speech/SpeechOutput.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {

// Speech from libespeak-ng. The library keeps global state and is not made
// for several threads, so one worker thread of ours initialises it and runs
// every synthesis; the main thread only posts requests and reads progress.
// Sound goes to a SpeechOutput as it is made, a chunk at a time.
// Open it once per process: the library does not initialise again after it
// has been shut down.
class EspeakSpeechBackend final : public SpeechBackend {
public:
    // Null, with `why` set, when the library or its voice data cannot be loaded.
    static std::unique_ptr<EspeakSpeechBackend> Open(std::unique_ptr<SpeechOutput> output, std::string& why);
    ~EspeakSpeechBackend() override;

    bool Available() const override { return true; }
    std::uint64_t Speak(const SpeechRequest& request) override;
    void Stop() override;
    void SetVolume(float volume) override;
    SpeechProgress Progress() override;

    int SampleRate() const { return sampleRate; }

private:
    explicit EspeakSpeechBackend(std::unique_ptr<SpeechOutput> output);
    void Work(std::promise<int>& started);
    void Synthesise(const SpeechRequest& request, std::uint64_t utterance, std::uint64_t stream);
    static int OnSynth(short* samples, int count, void* events);

    std::unique_ptr<SpeechOutput> output;
    int sampleRate = 22050;

    std::mutex mutex;
    std::condition_variable wake;
    std::optional<SpeechRequest> pending;
    std::uint64_t pendingStream = 0;
    bool quit = false;

    // The utterance asked for last; the worker abandons any other.
    std::atomic<std::uint64_t> current{0};
    std::uint64_t stream = 0;
    bool stopped = true;
    // Filled by the worker for the current utterance (under the mutex).
    std::vector<WordEvent> events;
    std::uint64_t synthesised = 0;
    bool synthesisDone = false;
    std::string lastVoiceProblem;

    std::thread worker;
};

}  // namespace Platform
