// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Speech/SpeechReader.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Handle.h"
#include "Platform/Ui/TextLabel.h"

#include <algorithm>

namespace Platform {

namespace {
struct Reading {
    Ref<TextLabel> label;
    std::string text;                     // the label's text when reading began
    std::uint64_t utterance = 0;
    std::size_t offset = 0;               // where the spoken part starts in the label's text
    std::vector<WordRange> words;         // of the spoken part
    std::vector<std::size_t> written;     // spoken character -> written character
    int lit = -1;
    Engine* engine = nullptr;
    int hook = 0;
    bool active = false;
};

Reading& State()
{
    static Reading reading;
    return reading;
}

void Finish()
{
    Reading& reading = State();
    if (!reading.active) {
        return;
    }
    if (reading.label) {
        reading.label->ClearLit();
    }
    if (reading.engine && Engine::HasCurrent() && &Engine::Current() == reading.engine) {
        reading.engine->RemoveFrameHook(reading.hook);
        // One more frame, so that what follows the voice (the music) sees it end.
        reading.engine->RequestFrame();
    }
    reading = Reading{};
}

void Follow()
{
    Reading& reading = State();
    SpeechProgress progress = SpeechBackend::Current().Progress();
    if (!reading.label || reading.label->Text() != reading.text || progress.utterance != reading.utterance ||
        !progress.speaking) {
        // Done, replaced, or the label is gone or shows another text: the
        // voice stops with it.
        if (progress.speaking && progress.utterance == reading.utterance) {
            SpeechBackend::Current().Stop();
        }
        Finish();
        return;
    }
    std::vector<WordEvent> events;
    events.reserve(progress.events.size());
    for (const WordEvent& event : progress.events) {
        std::size_t character = event.character < reading.written.size() ? reading.written[event.character]
                                                                          : reading.written.back();
        events.push_back({character, event.seconds});
    }
    std::vector<double> starts = SpokenWords::Align(reading.words, events, progress.length);
    int word = SpokenWords::WordAt(starts, progress.played);
    // A word is lit only once the synthesiser has reached it; beyond the
    // last event it waits for the next one (or the end of the text). A voice
    // that reports each word as it says it (a browser's) leaves the words
    // after its last event no time of their own yet: they wait too.
    double known = events.empty() ? -1.0 : events.back().seconds;
    if (progress.length < 0 && word >= 0 && starts[static_cast<std::size_t>(word)] > known) {
        word = std::max(-1, SpokenWords::WordAt(starts, known));
    }
    if (progress.length < 0 && !events.empty()) {
        int reached = 0;
        while (reached + 1 < static_cast<int>(reading.words.size()) &&
               reading.words[static_cast<std::size_t>(reached)].endCharacter <= events.back().character) {
            ++reached;
        }
        word = std::min(word, reached);
    }
    if (word != reading.lit) {
        reading.lit = word;
        if (word >= 0) {
            const WordRange& range = reading.words[static_cast<std::size_t>(word)];
            reading.label->SetLit(reading.offset + range.begin, reading.offset + range.end);
        } else {
            reading.label->ClearLit();
        }
    }
    reading.engine->RequestFrame();
}
}  // namespace

void SpeechReader::Read(TextLabel& label, const ReadAloudOptions& options, std::size_t begin, std::size_t end)
{
    Stop();
    const std::string& text = label.Text();
    begin = std::min(begin, text.size());
    end = std::clamp(end, begin, text.size());
    std::string_view part = std::string_view(text).substr(begin, end - begin);
    SpeechLexicon none;
    bool phonemes = options.lexicon && SpeechBackend::Current().ReadsPhonemes();
    SpeechLexicon::Spoken spoken = (phonemes ? *options.lexicon : none).Apply(part);

    SpeechRequest request{spoken.text, options.voice, options.speed, options.volume};
    Reading& reading = State();
    reading.label = Ref<TextLabel>(&label);
    reading.text = text;
    reading.offset = begin;
    reading.words = SpokenWords::Split(part);
    reading.written = std::move(spoken.writtenCharacter);
    reading.utterance = SpeechBackend::Current().Speak(request);
    reading.active = true;
    if (Engine::HasCurrent()) {
        reading.engine = &Engine::Current();
        reading.hook = reading.engine->AddFrameHook(FrameHook::BeforeUpdate, [] { Follow(); });
        Follow();  // the first word lights in the frame of the tap
    }
}

bool SpeechReader::ReadWordAt(TextLabel& label, std::size_t byte, const ReadAloudOptions& options)
{
    for (const WordRange& word : SpokenWords::Split(label.Text())) {
        if (byte >= word.begin && byte < word.end) {
            Read(label, options, word.begin, word.end);
            return true;
        }
    }
    return false;
}

void SpeechReader::Stop()
{
    if (State().active) {
        SpeechBackend::Current().Stop();
        Finish();
    }
}

bool SpeechReader::IsReading(const TextLabel& label)
{
    const Reading& reading = State();
    return reading.active && reading.label.Get() == &label;
}

bool SpeechReader::IsSpeaking() { return State().active; }

void SpeechReader::SetVolume(float volume) { SpeechBackend::Current().SetVolume(volume); }

void SpeechReader::Reset()
{
    Stop();
    State() = Reading{};
}

}  // namespace Platform
