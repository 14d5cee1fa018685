// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Web/WebSpeechBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>
#include <string>

namespace Platform {

namespace {

// The page keeps one utterance's state in Module.storyStarsSpeech: its
// number, whether it still speaks, when the browser began it, its length
// once it ended, and its word starts as [character, seconds] pairs.
// Characters are counted in code points, as the game counts them.

EM_JS(int, WebSpeechExists, (), {
    return typeof speechSynthesis !== 'undefined' && typeof SpeechSynthesisUtterance !== 'undefined' ? 1 : 0;
});

// Browsers load their voices after the page starts (and a headless one has
// none): until one is there, nothing could be heard.
EM_JS(int, WebSpeechHasVoices, (), {
    return typeof speechSynthesis !== 'undefined' && speechSynthesis.getVoices().length > 0 ? 1 : 0;
});

EM_JS(void, WebSpeechSpeak, (double number, const char* textPointer, const char* languagePointer, double rate,
                             double pitch, double volume), {
    var text = UTF8ToString(textPointer);
    var language = UTF8ToString(languagePointer).toLowerCase();
    var state = { number: number, speaking: true, start: -1, length: -1, events: [] };
    Module.storyStarsSpeech = state;
    speechSynthesis.cancel();
    var now = function () { return state.start < 0 ? 0 : (performance.now() - state.start) / 1000; };
    var end = function () {
        if (state.speaking) {
            state.speaking = false;
            state.length = now();
        }
    };
    // The device's voice for the language: its own region first, then any
    // of the language, a voice on the device before one over the network.
    var voices = speechSynthesis.getVoices();
    var tag = function (voice) { return (voice.lang || '').toLowerCase().replace('_', '-'); };
    var primary = language.split('-')[0];
    var score = function (voice) {
        var lang = tag(voice);
        var match = lang === language ? 2 : lang.split('-')[0] === primary ? 1 : 0;
        return match === 0 ? 0 : match * 2 + (voice.localService ? 1 : 0);
    };
    var best = null;
    voices.forEach(function (voice) {
        if (score(voice) > 0 && (!best || score(voice) > score(best))) {
            best = voice;
        }
    });
    if (voices.length > 0 && !best) {
        end();
        return;
    }
    var utterance = new SpeechSynthesisUtterance(text);
    utterance.lang = language;
    if (best) {
        utterance.voice = best;
    }
    utterance.rate = rate;
    utterance.pitch = pitch;
    utterance.volume = volume;
    utterance.onstart = function () {
        if (Module.storyStarsSpeech === state) {
            state.start = performance.now();
        }
    };
    utterance.onboundary = function (event) {
        if (Module.storyStarsSpeech !== state || (event.name && event.name !== 'word')) {
            return;
        }
        state.events.push([Array.from(text.slice(0, event.charIndex)).length, now()]);
    };
    utterance.onend = end;
    utterance.onerror = end;
    speechSynthesis.speak(utterance);
});

// 1 when the device has a voice of the language (or has not listed its
// voices yet, which some browsers do only after a while), else 0.
EM_JS(int, WebSpeechHasLanguage, (const char* languagePointer), {
    if (typeof speechSynthesis === 'undefined') {
        return 0;
    }
    var voices = speechSynthesis.getVoices();
    if (voices.length === 0) {
        return 1;
    }
    var primary = UTF8ToString(languagePointer).toLowerCase().split('-')[0];
    return voices.some(function (voice) {
        return (voice.lang || '').toLowerCase().replace('_', '-').split('-')[0] === primary;
    }) ? 1 : 0;
});

EM_JS(void, WebSpeechStop, (), {
    if (Module.storyStarsSpeech) {
        Module.storyStarsSpeech.speaking = false;
    }
    if (typeof speechSynthesis !== 'undefined') {
        speechSynthesis.cancel();
    }
});

// Fills `out` with the current utterance's number, speaking flag (1 or 0),
// seconds played and length (-1 until it ended); returns how many word
// events there are, copying up to `capacity` [character, seconds] pairs
// after those four numbers.
EM_JS(int, WebSpeechProgress, (double* out, int capacity), {
    var state = Module.storyStarsSpeech;
    var base = out >> 3;
    if (!state) {
        HEAPF64[base] = 0;
        HEAPF64[base + 1] = 0;
        HEAPF64[base + 2] = 0;
        HEAPF64[base + 3] = -1;
        return 0;
    }
    HEAPF64[base] = state.number;
    HEAPF64[base + 1] = state.speaking ? 1 : 0;
    HEAPF64[base + 2] = state.speaking ? (state.start < 0 ? 0 : (performance.now() - state.start) / 1000) : state.length;
    HEAPF64[base + 3] = state.speaking ? -1 : state.length;
    var count = Math.min(capacity, state.events.length);
    for (var i = 0; i < count; i++) {
        HEAPF64[base + 4 + 2 * i] = state.events[i][0];
        HEAPF64[base + 5 + 2 * i] = state.events[i][1];
    }
    return state.events.length;
});

// The browser's rate 1 is its voice's usual pace, about 170 words a minute.
constexpr double BROWSER_WORDS_PER_MINUTE = 170.0;

}  // namespace

bool WebSpeechBackend::Exists() { return WebSpeechExists() != 0; }

bool WebSpeechBackend::Available() const { return WebSpeechExists() != 0 && WebSpeechHasVoices() != 0; }

bool WebSpeechBackend::Speaks(const std::string& voice) const
{
    return Available() && WebSpeechHasLanguage(voice.empty() ? "en" : voice.c_str()) != 0;
}

std::uint64_t WebSpeechBackend::Speak(const SpeechRequest& request)
{
    ++utterance;
    std::string language = request.voice.voice.empty() ? "en" : request.voice.voice;
    double rate = std::clamp(request.speed * request.voice.wordsPerMinute / BROWSER_WORDS_PER_MINUTE, 0.3, 3.0);
    double pitch = std::clamp(request.voice.pitch / 50.0, 0.0, 2.0);
    volume = request.volume;
    WebSpeechSpeak(static_cast<double>(utterance), request.text.c_str(), language.c_str(), rate, pitch,
                   std::clamp(volume, 0.0f, 1.0f));
    return utterance;
}

void WebSpeechBackend::Stop() { WebSpeechStop(); }

SpeechProgress WebSpeechBackend::Progress()
{
    std::vector<double> numbers(4 + 2 * 64);
    int count = WebSpeechProgress(numbers.data(), 64);
    if (count > 64) {
        numbers.resize(4 + 2 * static_cast<std::size_t>(count));
        count = WebSpeechProgress(numbers.data(), count);
    }
    SpeechProgress progress;
    progress.utterance = static_cast<std::uint64_t>(numbers[0]);
    progress.speaking = numbers[1] != 0.0 && progress.utterance == utterance;
    progress.played = numbers[2];
    progress.length = numbers[3];
    for (int i = 0; i < count; ++i) {
        progress.events.push_back({static_cast<std::size_t>(numbers[4 + 2 * i]), numbers[5 + 2 * i]});
    }
    return progress;
}

}  // namespace Platform
