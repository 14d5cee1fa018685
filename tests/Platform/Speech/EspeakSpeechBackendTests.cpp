// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/EspeakSpeechBackend.h"
#include "Platform/Speech/SpeechLexicon.h"
#include "tests/Support/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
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

bool LibraryLoaded()
{
    void* handle = dlopen(EspeakSpeechBackend::LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// The test suite runs each test in a process of its own, where nothing has
// loaded the library before.
TEST(EspeakSpeechBackendTest, SynthesisesOffTheMainThreadAndFollowsThePlayedSamples)
{
    const bool loadedBefore = LibraryLoaded();
    auto output = std::make_unique<RecordingOutput>();
    RecordingOutput& recording = *output;
    std::string why;
    auto backend = EspeakSpeechBackend::Open(std::move(output), why);
    ASSERT_TRUE(backend) << why;
    // Opening finds the voice data without loading the library; the first text loads it.
    backend->SetVolume(0.25f);
    backend->Stop();
    EXPECT_FALSE(backend->Progress().speaking);
    EXPECT_EQ(LibraryLoaded(), loadedBefore);

    SpeechRequest request{"Noé bâtit l'arche d'Adam.", {"fr", "", 50, 150}, 1.0, 0.5f};
    std::uint64_t utterance = backend->Speak(request);
    EXPECT_TRUE(LibraryLoaded());
    EXPECT_TRUE(backend->Available());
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

// A library that cannot be loaded at the first text: one error naming why,
// nothing spoken, and the backend says it cannot speak (so the speaker
// buttons hide, as when the voices are missing at start).
TEST(EspeakSpeechBackendTest, ALibraryThatCannotBeLoadedSpeaksNothingAndSaysSoOnce)
{
    Testing::LogCapture log;
    auto output = std::make_unique<RecordingOutput>();
    RecordingOutput& recording = *output;
    std::string why;
    auto backend = EspeakSpeechBackend::Open(std::move(output), why, {"libespeak-ng-missing.so.404", ""});
    ASSERT_TRUE(backend) << why;
    EXPECT_TRUE(backend->Available());

    std::uint64_t first = backend->Speak({"Hello there.", {"en", "", 50, 150}, 1.0, 1.0f});
    EXPECT_FALSE(backend->Available());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.HasError("the espeak-ng library cannot be loaded"));
    EXPECT_TRUE(log.HasError("libespeak-ng-missing.so.404"));
    SpeechProgress progress = backend->Progress();
    EXPECT_EQ(progress.utterance, first);
    EXPECT_FALSE(progress.speaking);
    EXPECT_TRUE(progress.events.empty());

    std::uint64_t second = backend->Speak({"Once more.", {"en", "", 50, 150}, 1.0, 1.0f});
    EXPECT_GT(second, first);
    EXPECT_FALSE(backend->Progress().speaking);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(recording.stream, 0u);  // no sound stream was ever begun
}

// Sets an environment variable for the scope; null unsets it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name(name)
    {
        if (const char* was = std::getenv(name)) {
            previous = was;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { previous ? ::setenv(name, previous->c_str(), 1) : ::unsetenv(name); }

private:
    const char* name;
    std::optional<std::string> previous;
};

// The voice data is looked for where the library looks, without loading it.
TEST(EspeakSpeechBackendTest, OpensOnlyWhereTheLibraryWouldFindItsVoiceData)
{
    Testing::TemporaryFolder scratch;
    const std::filesystem::path root = scratch.Path();
    auto addData = [](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "phontab") << "x";
    };
    addData(root / "env" / "espeak-ng-data");
    addData(root / "plain");
    addData(root / "home" / "espeak-ng-data");
    addData(root / "built");
    std::filesystem::create_directories(root / "empty");
    const std::string none = (root / "none").string();
    struct Case {
        const char* name;
        std::string dataPath;  // ESPEAK_DATA_PATH, empty: unset
        std::string home;
        std::string builtFor;
        bool opens;
    } cases[] = {
        {"the variable's espeak-ng-data", (root / "env").string(), none, none, true},
        {"the variable's own folder", (root / "plain").string(), none, none, true},
        {"the home folder's", "", (root / "home").string(), none, true},
        {"the folder it was built for", "", none, (root / "built").string(), true},
        {"nowhere", (root / "empty").string(), (root / "empty").string(), none, false},
    };
    const bool loadedBefore = LibraryLoaded();
    for (const Case& c : cases) {
        ScopedVariable data("ESPEAK_DATA_PATH", c.dataPath.empty() ? nullptr : c.dataPath.c_str());
        ScopedVariable home("HOME", c.home.c_str());
        std::string why;
        auto backend = EspeakSpeechBackend::Open(std::make_unique<RecordingOutput>(), why, {"", c.builtFor});
        EXPECT_EQ(backend != nullptr, c.opens) << c.name;
        EXPECT_EQ(why, c.opens ? "" : "the espeak-ng voice data cannot be loaded") << c.name;
    }
    EXPECT_EQ(LibraryLoaded(), loadedBefore);
    std::string why;
    EXPECT_FALSE(EspeakSpeechBackend::Open(nullptr, why));
    EXPECT_EQ(why, "there is no sound output");
}

}  // namespace

// What may reach the library: a phoneme run of some 350 characters or more
// makes it write past its buffers, so each run and the whole text are cut.
TEST(EspeakSpeechBackendTest, TextsAreBoundedBeforeTheLibrary)
{
    const std::size_t run = EspeakSpeechBackend::MAX_PHONEME_RUN_BYTES;
    struct Case {
        const char* what;
        std::string text;
        std::string bounded;
        std::size_t cut;
    } cases[] = {
        {"plain text", "Noah built the ark.", "Noah built the ark.", 0},
        {"a short run", "Say [[n'oU@]] now", "Say [[n'oU@]] now", 0},
        {"a long run", "A [[" + std::string(1000, 'a') + "]] b", "A [[" + std::string(run, 'a') + "]] b", 1000 - run},
        {"an unclosed run", "[[" + std::string(run + 5, 'e'), "[[" + std::string(run, 'e') + "]]", 5},
        {"a run cut between characters", "[[" + std::string(run - 1, 'o') + "\xC3\xA9\xC3\xA9]]",
         "[[" + std::string(run - 1, 'o') + "]]", 4},
        {"two long runs", "[[" + std::string(400, 'i') + "]][[" + std::string(400, 'u') + "]]",
         "[[" + std::string(run, 'i') + "]][[" + std::string(run, 'u') + "]]", 800 - 2 * run},
        {"a long text", std::string(EspeakSpeechBackend::MAX_TEXT_BYTES + 10, 'w'), std::string(EspeakSpeechBackend::MAX_TEXT_BYTES, 'w'), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t cut = 99;
        EXPECT_EQ(EspeakSpeechBackend::Bounded(c.text, cut), c.bounded);
        EXPECT_EQ(cut, c.cut);
    }
}

// A voice file's lexicon entry of a thousand characters used to crash the
// game inside the library once its word was read: it is left out, and a
// text that still holds such a run is spoken cut.
TEST(EspeakSpeechBackendTest, ALongLexiconEntryIsLeftOutAndALongRunIsSpokenCut)
{
    SpeechLexicon lexicon;
    EXPECT_FALSE(lexicon.Add("Noah", "[[" + std::string(1000, 'a') + "]]"));
    EXPECT_FALSE(lexicon.Add(std::string(1000, 'N'), "n'oU@"));
    EXPECT_TRUE(lexicon.Add("Noah", "[[n'oU@]]"));
    EXPECT_EQ(lexicon.Size(), 1u);

    auto output = std::make_unique<RecordingOutput>();
    std::string why;
    auto backend = EspeakSpeechBackend::Open(std::move(output), why);
    ASSERT_TRUE(backend) << why;
    backend->Speak({"Hello [[" + std::string(1000, 'a') + "]] there.", {"en", "", 50, 150}, 1.0, 1.0f});
    EXPECT_GT(WaitForSynthesis(*backend).length, 0.1);
}
