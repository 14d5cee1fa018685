// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <string_view>
#include <thread>
#include <vector>

namespace Platform {

struct EspeakLibrary;

// Speech from libespeak-ng. The library keeps global state and is not made
// for several threads, so one worker thread of ours initialises it and runs
// every synthesis; the main thread only posts requests and reads progress.
// Sound goes to a SpeechOutput as it is made, a chunk at a time.
// The library (with the sound libraries it brings) is loaded, and the worker
// started, when the first text is spoken: most start-ups never read aloud,
// and the game starts sooner without them. Open it once per process: the
// library does not initialise again after it has been shut down.
class EspeakSpeechBackend final : public SpeechBackend {
public:
    static constexpr const char* LIBRARY_FILE = "libespeak-ng.so.1";
    // The library overruns its buffers (and crashes) on a run of phonemes
    // in [[ ]] of some 350 characters; texts are bounded well below.
    static constexpr std::size_t MAX_PHONEME_RUN_BYTES = 200;
    static constexpr std::size_t MAX_TEXT_BYTES = 8192;
    // `text` as it may go to the library: at most MAX_TEXT_BYTES, every
    // phoneme run at most MAX_PHONEME_RUN_BYTES and closed, never cut
    // inside a character. How many bytes were cut goes into `cut`.
    static std::string Bounded(std::string_view text, std::size_t& cut);

    // Where the library and the voice data it was built for are (empty:
    // LIBRARY_FILE, and the data folder of the library found at build time).
    struct Files {
        std::string library;
        std::string dataFolder;
    };

    // Null, with `why` set, when the voice data is not installed (looked for
    // where the library looks: $ESPEAK_DATA_PATH's espeak-ng-data or that
    // folder itself, the home folder's espeak-ng-data, then the data folder
    // it was built for). The library is not loaded yet.
    static std::unique_ptr<EspeakSpeechBackend> Open(std::unique_ptr<SpeechOutput> output, std::string& why,
                                                     Files files = {});
    ~EspeakSpeechBackend() override;

    // False once loading the library or its voice data has failed (logged
    // once); nothing is spoken then.
    bool Available() const override { return !failed; }
    std::uint64_t Speak(const SpeechRequest& request) override;
    void Stop() override;
    void SetVolume(float volume) override;
    SpeechProgress Progress() override;

    int SampleRate() const { return sampleRate; }

private:
    EspeakSpeechBackend(std::unique_ptr<SpeechOutput> output, std::string libraryFile);
    // Loads the library and starts the worker on the first call; false when that failed.
    bool Start();
    void Work(std::promise<int>& started);
    void Synthesise(const SpeechRequest& request, std::uint64_t utterance, std::uint64_t stream);
    static int OnSynth(short* samples, int count, void* events);

    std::unique_ptr<SpeechOutput> output;
    std::string libraryFile;
    bool failed = false;
    // Set by the worker before it reports its start.
    const EspeakLibrary* library = nullptr;
    std::string loadProblem;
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
