#include "Platform/Speech/EspeakSpeechBackend.h"

#include "Platform/Core/Log.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
// The synthesis running on this thread, for the library's callback.
struct Synthesis {
    EspeakSpeechBackend* backend = nullptr;
    std::uint64_t utterance = 0;
    std::uint64_t stream = 0;
};
thread_local Synthesis running;
}  // namespace

EspeakSpeechBackend::EspeakSpeechBackend(std::unique_ptr<SpeechOutput> output) : output(std::move(output)) {}

std::unique_ptr<EspeakSpeechBackend> EspeakSpeechBackend::Open(std::unique_ptr<SpeechOutput> output, std::string& why)
{
    if (!output) {
        why = "there is no sound output";
        return nullptr;
    }
    std::unique_ptr<EspeakSpeechBackend> backend(new EspeakSpeechBackend(std::move(output)));
    std::promise<int> started;
    std::future<int> rate = started.get_future();
    backend->worker = std::thread([&started, raw = backend.get()] { raw->Work(started); });
    int sampleRate = rate.get();
    if (sampleRate <= 0) {
        why = "the espeak-ng voice data cannot be loaded";
        return nullptr;  // the destructor ends the worker
    }
    backend->sampleRate = sampleRate;
    return backend;
}

EspeakSpeechBackend::~EspeakSpeechBackend()
{
    {
        std::lock_guard lock(mutex);
        quit = true;
        current = 0;
    }
    wake.notify_all();
    if (worker.joinable()) {
        worker.join();
    }
    if (output) {
        output->Halt();
    }
}

void EspeakSpeechBackend::Work(std::promise<int>& started)
{
    // Synchronous output: the library hands us each chunk of samples with
    // the events that fall in it; we decide where the sound goes.
    int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0);
    if (rate > 0) {
        espeak_SetSynthCallback([](short* samples, int count, espeak_EVENT* events) { return OnSynth(samples, count, events); });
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
            request = std::move(*pending);
            pending.reset();
            utterance = current;
            streamNumber = pendingStream;
        }
        Synthesise(request, utterance, streamNumber);
    }
    espeak_Terminate();
}

void EspeakSpeechBackend::Synthesise(const SpeechRequest& request, std::uint64_t utterance, std::uint64_t streamNumber)
{
    std::string name = request.voice.voice;
    if (!request.voice.variant.empty()) {
        name += "+" + request.voice.variant;
    }
    if (espeak_SetVoiceByName(name.c_str()) != EE_OK && espeak_SetVoiceByName(request.voice.voice.c_str()) != EE_OK) {
        std::lock_guard lock(mutex);
        if (lastVoiceProblem != name) {
            lastVoiceProblem = name;
            Log::Error("espeak-ng has no voice \"" + name + "\"; the default voice speaks");
        }
    }
    int wordsPerMinute = static_cast<int>(std::lround(request.voice.wordsPerMinute * std::clamp(request.speed, 0.3, 3.0)));
    espeak_SetParameter(espeakRATE, std::clamp(wordsPerMinute, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
    espeak_SetParameter(espeakPITCH, std::clamp(request.voice.pitch, 0, 100), 0);
    running = {this, utterance, streamNumber};
    espeak_Synth(request.text.c_str(), request.text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES,
                 nullptr, nullptr);
    running = {};
    std::lock_guard lock(mutex);
    if (current == utterance) {
        synthesisDone = true;
    }
}

int EspeakSpeechBackend::OnSynth(short* samples, int count, void* eventList)
{
    EspeakSpeechBackend* self = running.backend;
    if (!self || self->current != running.utterance) {
        return 1;  // asked to stop, or another text replaced this one
    }
    std::vector<WordEvent> words;
    for (auto* event = static_cast<espeak_EVENT*>(eventList); event && event->type != espeakEVENT_LIST_TERMINATED;
         ++event) {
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
    std::uint64_t streamNumber = output->Begin(sampleRate);
    output->SetVolume(request.volume);
    std::uint64_t utterance = 0;
    {
        std::lock_guard lock(mutex);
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
    std::uint64_t played = std::min(output->PlayedSamples(), synthesised);
    progress.played = static_cast<double>(played) / sampleRate;
    if (synthesisDone) {
        progress.length = static_cast<double>(synthesised) / sampleRate;
    }
    progress.speaking = !stopped && !(synthesisDone && played >= synthesised);
    progress.events = events;
    return progress;
}

}  // namespace Platform
