// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Speech/SpeechBackend.h"
#include "Platform/Speech/SpeechLexicon.h"
#include "Platform/Speech/SpokenWords.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class TextLabel;

struct ReadAloudOptions {
    SpeechVoice voice;
    double speed = 1.0;
    float volume = 1.0f;
    std::shared_ptr<const SpeechLexicon> lexicon;  // may be null
};

// Reads a label's text aloud through the current SpeechBackend and lights
// each word on the label as it is heard. One text is read at a time:
// starting another stops the first. While it reads, it asks the engine for
// frames (the highlight follows the back-end's audio clock); when nothing is
// read it asks for none, so a still screen stays idle.
class SpeechReader {
public:
    // Reads the label's whole text, or the bytes [begin, end) of it.
    static void Read(TextLabel& label, const ReadAloudOptions& options, std::size_t begin = 0,
                     std::size_t end = std::string::npos);
    // Says only the word at a byte offset of the label's text; false when
    // there is no word there.
    static bool ReadWordAt(TextLabel& label, std::size_t byte, const ReadAloudOptions& options);
    static void Stop();
    static bool IsReading(const TextLabel& label);
    static bool IsSpeaking();
    static void SetVolume(float volume);

    // Ends any reading and forgets the engine (tests, the tour, shut-down).
    static void Reset();
};

}  // namespace Platform
