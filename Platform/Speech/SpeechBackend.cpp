// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/SpeechBackend.h"

#include "Platform/Core/Engine.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Platform {

namespace {
// Holds the current speech back-end and the availability listeners in function-local statics, and
// implements the silent back-end. That back-end makes no sound and has no worker: Speak lays out
// every word time at once, and Progress measures them against the engine's clock. An utterance
// therefore turns to finished only inside Progress or by Stop, never by itself.
std::unique_ptr<SpeechBackend>& CurrentBackend()
{
    static std::unique_ptr<SpeechBackend> backend = std::make_unique<SilentSpeechBackend>();
    return backend;
}

double Now() { return Engine::HasCurrent() ? Engine::Current().Time().realTime : 0.0; }

struct AvailabilityListeners {
    int next = 1;
    std::vector<std::pair<int, std::function<void()>>> listeners;
};
AvailabilityListeners& Listeners()
{
    static AvailabilityListeners listeners;
    return listeners;
}
}  // namespace

SpeechBackend& SpeechBackend::Current() { return *CurrentBackend(); }

// A null argument installs a silent back-end, because Current dereferences the pointer unchecked.
// The caller owns the one handed back.
std::unique_ptr<SpeechBackend> SpeechBackend::Set(std::unique_ptr<SpeechBackend> backend)
{
    std::unique_ptr<SpeechBackend> previous = std::move(CurrentBackend());
    CurrentBackend() = backend ? std::move(backend) : std::make_unique<SilentSpeechBackend>();
    return previous;
}

int SpeechBackend::AddAvailabilityListener(std::function<void()> listener)
{
    auto& all = Listeners();
    all.listeners.emplace_back(all.next, std::move(listener));
    // Numbers start at 1 and go up, so a removed listener's number is not given to a later one.
    return all.next++;
}

void SpeechBackend::RemoveAvailabilityListener(int id)
{
    auto& listeners = Listeners().listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void SpeechBackend::AnnounceAvailabilityChanged()
{
    // Walks a copy, since a listener that adds or removes entries would invalidate iterators into
    // the live list. Listeners added during the round are first called in the next one.
    auto listeners = Listeners().listeners;
    for (auto& [id, listener] : listeners) {
        auto& now = Listeners().listeners;
        const bool stillThere = std::any_of(now.begin(), now.end(), [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere) {
            listener();
        }
    }
}

std::uint64_t SilentSpeechBackend::Speak(const SpeechRequest& request)
{
    last = request;
    ++utterance;
    speaking = available;
    start = Now();
    // 150 words per minute at speed 2 gives 60 / 150 / 2 = 0.2 seconds a word. The lower bounds
    // keep a zero or negative rate from breaking the division.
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
            // The count before the push is the word's index: "one two" at 0.4 seconds a word gives
            // events (0, 0.0) and (4, 0.4), and a length of 0.8.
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
