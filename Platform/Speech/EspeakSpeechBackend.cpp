// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/EspeakSpeechBackend.h"

#include "Platform/Core/Log.h"

#include <espeak-ng/speak_lib.h>
#include <fmt/format.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace Platform {

// The functions of libespeak-ng that the backend calls, found in the library
// once it is loaded.
struct EspeakLibrary {
    decltype(&espeak_Initialize) Initialize = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_SetParameter) SetParameter = nullptr;
    decltype(&espeak_Synth) Synth = nullptr;
};

namespace {
// The synthesis running on this thread, for the library's callback.
struct Synthesis {
    EspeakSpeechBackend* backend = nullptr;
    std::uint64_t utterance = 0;
    std::uint64_t stream = 0;
};
// OnSynth is static, so it learns from here which backend, utterance and stream a chunk belongs
// to. Synthesise fills it just around Synth, which calls back on the same thread; being per
// thread, it keeps the workers of two backends apart.
thread_local Synthesis running;

struct LibraryCloser {
    void operator()(void* handle) const { dlclose(handle); }
};

struct LoadedLibrary {
    std::unique_ptr<void, LibraryCloser> handle;
    EspeakLibrary functions;
    std::string problem;  // why it could not be loaded
};

template <typename Function>
bool Find(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// The library stays loaded for the rest of the process once it has been:
// it cannot be initialised a second time anyway. Each file is tried once.
const EspeakLibrary* LoadEspeak(const std::string& file, std::string& why)
{
    // Never destroyed either: a backend that outlives main() (one held by a
    // static) still reads its entry when its worker shuts the library down,
    // and exit handlers would otherwise free the table before that.
    struct Table {
        std::mutex guard;
        std::map<std::string, LoadedLibrary> loaded;
    };
    static Table& table = *new Table;
    std::lock_guard lock(table.guard);
    auto& loaded = table.loaded;
    // `added` is true for the first request for a file; later ones get the stored outcome, failure
    // included. Map entries stay in place as others are added, so the returned pointer to
    // `functions` stays valid.
    auto [entry, added] = loaded.try_emplace(file);
    LoadedLibrary& library = entry->second;
    if (added) {
        // Never unmapped, even at exit: what the library keeps after it is
        // shut down stays its own, as when it was linked.
        library.handle.reset(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE));
        EspeakLibrary& f = library.functions;
        if (!library.handle) {
            const char* error = dlerror();
            library.problem = "the espeak-ng library cannot be loaded (" + std::string(error ? error : file) + ")";
        } else if (!Find(library.handle.get(), "espeak_Initialize", f.Initialize) ||
                   !Find(library.handle.get(), "espeak_SetSynthCallback", f.SetSynthCallback) ||
                   !Find(library.handle.get(), "espeak_SetVoiceByName", f.SetVoiceByName) ||
                   !Find(library.handle.get(), "espeak_SetParameter", f.SetParameter) ||
                   !Find(library.handle.get(), "espeak_Synth", f.Synth)) {
            library.problem = "the espeak-ng library " + file + " lacks a function the game calls";
            library.handle.reset();
        }
    }
    why = library.problem;
    return library.handle ? &library.functions : nullptr;
}

bool VoiceDataInstalled(const std::string& dataFolder)
{
    std::vector<std::filesystem::path> folders;
    // The variable may name the data folder or its parent, so both are tried: "/opt/voices" gives
    // "/opt/voices/espeak-ng-data" and "/opt/voices". One folder holding phontab is enough.
    if (const char* set = std::getenv("ESPEAK_DATA_PATH"); set && *set) {
        folders.push_back(std::filesystem::path(set) / "espeak-ng-data");
        folders.emplace_back(set);
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(std::filesystem::path(home) / "espeak-ng-data");
    }
    folders.emplace_back(dataFolder.empty() ? std::string(STORY_ESPEAK_DATA_FOLDER) : dataFolder);
    return std::any_of(folders.begin(), folders.end(), [](const std::filesystem::path& folder) {
        std::error_code error;
        return std::filesystem::is_regular_file(folder / "phontab", error);
    });
}
}  // namespace

EspeakSpeechBackend::EspeakSpeechBackend(std::unique_ptr<SpeechOutput> output, std::string libraryFile)
    : output(std::move(output)), libraryFile(std::move(libraryFile))
{
}

std::unique_ptr<EspeakSpeechBackend> EspeakSpeechBackend::Open(std::unique_ptr<SpeechOutput> output, std::string& why,
                                                               Files files)
{
    if (!output) {
        why = "there is no sound output";
        return nullptr;
    }
    if (!VoiceDataInstalled(files.dataFolder)) {
        why = "the espeak-ng voice data cannot be loaded";
        return nullptr;
    }
    return std::unique_ptr<EspeakSpeechBackend>(new EspeakSpeechBackend(std::move(output), files.library.empty() ? std::string(LIBRARY_FILE) : std::move(files.library)));
}

// Starts the worker once and waits until it has reported its sample rate. A failure is remembered
// in `failed`, because after the join the thread looks as if it had not been started and would be
// tried at each Speak.
bool EspeakSpeechBackend::Start()
{
    if (worker.joinable()) {
        return true;
    }
    if (failed) {
        return false;
    }
    std::promise<int> started;
    std::future<int> rate = started.get_future();
    worker = std::thread([this, &started] { Work(started); });
    int startedRate = rate.get();
    if (startedRate <= 0) {
        worker.join();
        failed = true;
        Log::Error("Read aloud is off and the speaker buttons are hidden: " + loadProblem);
        return false;
    }
    sampleRate = startedRate;
    return true;
}

EspeakSpeechBackend::~EspeakSpeechBackend()
{
    {
        std::lock_guard lock(mutex);
        quit = true;
        // `quit` is looked at between requests only; changing `current` makes OnSynth abandon a
        // running text at its next chunk, so the join need not wait for the end.
        current = 0;
    }
    wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
    if (output) {
        // Halted after the join, so the worker can queue nothing more behind it.
        output->Halt();
    }
}

void EspeakSpeechBackend::Work(std::promise<int>& started)
{
    library = LoadEspeak(libraryFile, loadProblem);
    // Synchronous output: the library hands us each chunk of samples with
    // the events that fall in it; we decide where the sound goes.
    int rate = library ? library->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0) : 0;
    if (rate > 0) {
        library->SetSynthCallback([](short* samples, int count, espeak_EVENT* events) { return OnSynth(samples, count, events); });
    } else if (library) {
        loadProblem = "the espeak-ng voice data cannot be loaded";
    }
    started.set_value(rate);
    if (rate <= 0) {
        return;
    }
    for (;;) {
        SpeechRequest request;
        std::uint64_t utterance = 0;
        std::uint64_t streamNumber = 0;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return quit || pending.has_value(); });
            if (quit) {
                break;
            }
            // The request and its two numbers are taken under one lock so that they belong
            // together. Synthesis runs after the lock is released, so Speak and Stop do not wait
            // for it. There is one slot: of two texts queued during a synthesis, the later one is
            // spoken.
            request = std::move(*pending);
            pending.reset();
            utterance = current;
            streamNumber = pendingStream;
        }
        Synthesise(request, utterance, streamNumber);
    }
    // The library is not shut down: it is one per process and stays loaded,
    // it cannot be started again once shut down, and shutting it down while
    // another backend of the process still speaks through it (test and
    // benchmark programs hold two) hangs on its own worker thread.
}

namespace {
// The length of the longest prefix of `text` of at most `limit` bytes that ends between characters.
std::size_t CharacterBoundary(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) {
        return text.size();
    }
    // Steps back over UTF-8 continuation bytes (10xxxxxx). In "aé", bytes 61 C3 A9, a limit of 2
    // points at A9 and moves to 1, so the é is dropped whole. The size check above keeps
    // text[limit] in range.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80) {
        --limit;
    }
    return limit;
}
}  // namespace

// Shortens the text as a whole and then each [[phoneme]] run in it; `cut` returns the bytes left
// out. If a run could hold 4 bytes, "a[[bcdefg]]h" would become "a[[bcde]]h" with a cut of 2.
std::string EspeakSpeechBackend::Bounded(std::string_view text, std::size_t& cut)
{
    cut = 0;
    const std::size_t whole = text.size();
    text = text.substr(0, CharacterBoundary(text, MAX_TEXT_BYTES));
    std::string bounded;
    bounded.reserve(text.size() + 2);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find("[[", at);
        if (open == std::string_view::npos) {
            bounded.append(text.substr(at));
            break;
        }
        bounded.append(text.substr(at, open + 2 - at));
        const std::size_t close = text.find("]]", open + 2);
        const std::string_view run = text.substr(open + 2, close == std::string_view::npos ? std::string_view::npos : close - open - 2);
        const std::string_view kept = run.substr(0, CharacterBoundary(run, MAX_PHONEME_RUN_BYTES));
        bounded.append(kept);
        // Written even when the run had no closing brackets, so a run cannot stay open; this is
        // why the reserve has 2 bytes to spare.
        bounded.append("]]");
        cut += run.size() - kept.size();
        at = close == std::string_view::npos ? text.size() : close + 2;
    }
    cut += whole - text.size();
    return bounded;
}

void EspeakSpeechBackend::Synthesise(const SpeechRequest& request, std::uint64_t utterance, std::uint64_t streamNumber)
{
    std::string name = request.voice.voice;
    if (!request.voice.variant.empty()) {
        name += "+" + request.voice.variant;
    }
    // Tries the voice with its variant, such as "en+f3", then the voice alone; a problem is logged
    // when both fail, and not again while the same name keeps failing.
    if (library->SetVoiceByName(name.c_str()) != EE_OK && library->SetVoiceByName(request.voice.voice.c_str()) != EE_OK) {
        std::lock_guard lock(mutex);
        if (lastVoiceProblem != name) {
            lastVoiceProblem = name;
            Log::Error("espeak-ng has no voice \"" + name + "\"; the default voice speaks");
        }
    }
    // Speed is clamped before the product and the product again by the library's limits: 160 words
    // at speed 1.25 give 200, and a speed of 5 counts as 3. The final 0 in the calls sets absolute
    // values.
    int wordsPerMinute = static_cast<int>(std::lround(request.voice.wordsPerMinute * std::clamp(request.speed, 0.3, 3.0)));
    library->SetParameter(espeakRATE, std::clamp(wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
    library->SetParameter(espeakPITCH, std::clamp(request.voice.pitch, 0, 100), 0);
    library->SetParameter(espeakWORDGAP, std::clamp(request.voice.wordGap, 0, 100), 0);
    std::size_t cut = 0;
    const std::string text = Bounded(request.text, cut);
    if (cut > 0) {
        Log::Warning(fmt::format("Read aloud: {0} of {1} bytes of a text were cut before espeak-ng (a phoneme run or the text too long)",
                                 cut, request.text.size()));
    }
    running = {this, utterance, streamNumber};
    // The size includes the closing zero byte. espeakPHONEMES makes the library read [[...]] as
    // phonemes. In synchronous mode the call returns when the text is finished or OnSynth has
    // stopped it.
    library->Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
    running = {};
    std::lock_guard lock(mutex);
    // A text replaced or stopped meanwhile must not mark its successor as done.
    if (current == utterance) {
        synthesisDone = true;
    }
}

// Takes one chunk from the library; returning 1 ends the synthesis, 0 continues it. The number is
// checked first to skip work for a replaced text, then again under the lock before the progress
// fields change.
int EspeakSpeechBackend::OnSynth(short* samples, int count, void* eventList)
{
    EspeakSpeechBackend* self = running.backend;
    if (!self || self->current != running.utterance) {
        return 1;  // asked to stop, or another text replaced this one
    }
    std::vector<WordEvent> words;
    for (auto* event = static_cast<espeak_EVENT*>(eventList); event && event->type != espeakEVENT_LIST_TERMINATED;
         ++event) {
        // Positions count characters from 1, so 1 becomes 0 and a 0 is left out, as it would turn
        // into a huge index. Sample 11025 at a rate of 22050 gives 0.5 seconds.
        if (event->type == espeakEVENT_WORD && event->text_position > 0) {
            words.push_back({static_cast<std::size_t>(event->text_position - 1),
                             static_cast<double>(event->sample) / self->sampleRate});
        }
    }
    if (samples && count > 0) {
        self->output->Queue(running.stream, reinterpret_cast<const std::int16_t*>(samples), static_cast<std::size_t>(count));
    }
    std::lock_guard lock(self->mutex);
    if (self->current != running.utterance) {
        return 1;
    }
    self->events.insert(self->events.end(), words.begin(), words.end());
    if (samples && count > 0) {
        self->synthesised += static_cast<std::uint64_t>(count);
    }
    return 0;
}

std::uint64_t EspeakSpeechBackend::Speak(const SpeechRequest& request)
{
    // Even without a voice the caller gets a fresh number, and Progress then reports that number
    // as not speaking.
    if (!Start()) {
        std::lock_guard lock(mutex);
        stopped = true;
        events.clear();
        synthesised = 0;
        synthesisDone = false;
        return ++current;
    }
    std::uint64_t streamNumber = output->Begin(sampleRate);
    output->SetVolume(request.volume);
    std::uint64_t utterance = 0;
    {
        std::lock_guard lock(mutex);
        // The new number makes OnSynth drop the text still being spoken; `pending` overwrites one
        // the worker has not yet taken.
        utterance = ++current;
        stream = streamNumber;
        pending = request;
        pendingStream = streamNumber;
        stopped = false;
        events.clear();
        synthesised = 0;
        synthesisDone = false;
    }
    wake.notify_all();
    return utterance;
}

void EspeakSpeechBackend::Stop()
{
    {
        std::lock_guard lock(mutex);
        ++current;  // the worker abandons the running synthesis at its next chunk
        pending.reset();
        stopped = true;
    }
    output->Halt();
}

void EspeakSpeechBackend::SetVolume(float volume) { output->SetVolume(volume); }

SpeechProgress EspeakSpeechBackend::Progress()
{
    std::lock_guard lock(mutex);
    SpeechProgress progress;
    progress.utterance = current;
    // OnSynth queues samples before counting them, so the output can briefly be ahead of the
    // count; min keeps `played` within it.
    std::uint64_t played = std::min(output->PlayedSamples(), synthesised);
    progress.played = static_cast<double>(played) / sampleRate;
    if (synthesisDone) {
        progress.length = static_cast<double>(synthesised) / sampleRate;
    }
    // Playback catching up with a slow synthesis does not end the speech: with 22050 samples made
    // and played but synthesis unfinished, this stays true.
    progress.speaking = !stopped && !(synthesisDone && played >= synthesised);
    progress.events = events;
    return progress;
}

}  // namespace Platform
