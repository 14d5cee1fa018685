#include "Platform/Speech/EspeakSpeechBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace Platform;

// Keeps the samples it is given; the test says how many have been played.
class RecordingOutput final : public SpeechOutput {
public:
    std::uint64_t Begin(int rate) override
    {
        std::lock_guard lock(mutex);
        sampleRate = rate;
        queued = 0;
        return ++stream;
    }
    void Queue(std::uint64_t number, const std::int16_t*, std::size_t count) override
    {
        std::lock_guard lock(mutex);
        if (number == stream) {
            queued += count;
        }
    }
    void Halt() override { halted = true; }
    void SetVolume(float value) override { volume = value; }
    std::uint64_t PlayedSamples() const override { return played; }

    std::mutex mutex;
    std::uint64_t stream = 0;
    std::uint64_t queued = 0;
    int sampleRate = 0;
    std::atomic<std::uint64_t> played{0};
    std::atomic<bool> halted{false};
    float volume = 0.0f;
};

SpeechProgress WaitForSynthesis(SpeechBackend& backend)
{
    for (int i = 0; i < 500; ++i) {
        SpeechProgress progress = backend.Progress();
        if (progress.length >= 0) {
            return progress;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return backend.Progress();
}

TEST(EspeakSpeechBackendTest, SynthesisesOffTheMainThreadAndFollowsThePlayedSamples)
{
    auto output = std::make_unique<RecordingOutput>();
    RecordingOutput& recording = *output;
    std::string why;
    auto backend = EspeakSpeechBackend::Open(std::move(output), why);
    ASSERT_TRUE(backend) << why;

    SpeechRequest request{"Noé bâtit l'arche d'Adam.", {"fr", "", 50, 150}, 1.0, 0.5f};
    std::uint64_t utterance = backend->Speak(request);
    EXPECT_FLOAT_EQ(recording.volume, 0.5f);
    SpeechProgress progress = WaitForSynthesis(*backend);
    ASSERT_GT(progress.length, 0.5);
    EXPECT_EQ(progress.utterance, utterance);
    EXPECT_EQ(recording.sampleRate, backend->SampleRate());
    {
        std::lock_guard lock(recording.mutex);
        EXPECT_NEAR(static_cast<double>(recording.queued) / backend->SampleRate(), progress.length, 1e-9);
    }
    // The library's word events: positions in characters, times that rise.
    ASSERT_GE(progress.events.size(), 4u);
    EXPECT_EQ(progress.events[0].character, 0u);
    EXPECT_EQ(progress.events[1].character, 4u);  // "bâtit": characters, not bytes
    for (std::size_t i = 1; i < progress.events.size(); ++i) {
        EXPECT_GT(progress.events[i].seconds, progress.events[i - 1].seconds);
    }
    // Nothing played yet: still speaking at 0 s; the clock is the played count.
    EXPECT_TRUE(progress.speaking);
    EXPECT_EQ(progress.played, 0.0);
    recording.played = static_cast<std::uint64_t>(backend->SampleRate() / 2);
    EXPECT_DOUBLE_EQ(backend->Progress().played, 0.5);
    recording.played = static_cast<std::uint64_t>(progress.length * backend->SampleRate()) + 1;
    EXPECT_FALSE(backend->Progress().speaking);

    // A new text replaces the old; a stop halts the output at once.
    backend->Speak({"Hello there, Noah.", {"en", "", 50, 150}, 1.0, 1.0f});
    recording.played = 0;
    backend->Stop();
    EXPECT_TRUE(recording.halted);
    EXPECT_FALSE(backend->Progress().speaking);
}

}  // namespace
