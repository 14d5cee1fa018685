#include "Platform/Speech/SpeechBackend.h"

#include "Platform/Core/Engine.h"

#include <algorithm>

namespace Platform {

namespace {
std::unique_ptr<SpeechBackend>& CurrentBackend()
{
    static std::unique_ptr<SpeechBackend> backend = std::make_unique<SilentSpeechBackend>();
    return backend;
}

// With no engine the clock stands at 0, so words then make no progress and end only through Stop.
double Now() { return Engine::HasCurrent() ? Engine::Current().Time().realTime : 0.0; }
}  // namespace

SpeechBackend& SpeechBackend::Current() { return *CurrentBackend(); }

std::unique_ptr<SpeechBackend> SpeechBackend::Set(std::unique_ptr<SpeechBackend> backend)
{
    std::unique_ptr<SpeechBackend> previous = std::move(CurrentBackend());
    // Null becomes a silent back-end, so Current can dereference without a check.
    CurrentBackend() = backend ? std::move(backend) : std::make_unique<SilentSpeechBackend>();
    return previous;
}

std::uint64_t SilentSpeechBackend::Speak(const SpeechRequest& request)
{
    last = request;
    ++utterance;
    speaking = available;
    start = Now();
    // At 150 words a minute and speed 2 this is 60 / 150 / 2 = 0.2 seconds; the lower bounds
    // prevent division by zero and negative times.
    wordSeconds = 60.0 / std::max(1, request.voice.wordsPerMinute) / std::max(0.1, request.speed);
    events.clear();
    std::size_t character = 0;
    bool inRun = false;
    for (unsigned char c : request.text) {
        if ((c & 0xC0) == 0x80) {
            continue;
        }
        bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!space && !inRun) {
            events.push_back({character, wordSeconds * static_cast<double>(events.size())});
        }
        inRun = !space;
        ++character;
    }
    length = wordSeconds * static_cast<double>(events.size());
    return utterance;
}

void SilentSpeechBackend::Stop() { speaking = false; }

SpeechProgress SilentSpeechBackend::Progress()
{
    double played = std::min(length, Now() - start);
    if (speaking && played >= length) {
        speaking = false;
    }
    return {utterance, speaking, played, length, events};
}

}  // namespace Platform
