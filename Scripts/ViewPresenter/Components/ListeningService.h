// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/Math.h"
#include "Platform/Listening/ReadingListener.h"
#include "Scripts/Model/ReadingFollower.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace Platform {
class TextLabel;
}

// What a finished reading came to.
struct ReadingResult {
    std::size_t words = 0;
    std::size_t read = 0;
    std::size_t helped = 0;
    std::size_t skipped = 0;
    double seconds = 0.0;
    double wordsCorrectPerMinute = 0.0;
    std::vector<std::string> helpedWords;  // as written
};

// "Listen to me read": the parents' setting (off unless they switch it on),
// and one reading at a time of a label's text. Words the child reads turn
// the read colour in order, the expected word is lit; on a stall the voice
// says the word (lit as reading aloud lights it) and waits; the reading ends
// at the last word or after a long silence, and its result goes to the
// listener given at the start. The microphone is open only while a label is
// followed; no sound is kept.
class ListeningService : public Platform::Behaviour {
public:
    static constexpr const char* DATABASE_LISTEN_KEY = "LISTEN_TO_ME_READ";
    // Read words, behind the text: a soft green that dark text reads on.
    static constexpr Platform::Color READ_COLOR{0.55f, 0.88f, 0.55f, 0.85f};

    bool IsOn() const;
    void SetOn(bool on);
    // Whether microphone buttons show: on, and a model for the current
    // language (one log line says why not, once per language).
    bool CanListen();

    using ResultAction = std::function<void(const ReadingResult&)>;
    using ProblemAction = std::function<void(const std::string&)>;
    // Follows the label, or stops when it is the one followed.
    void Toggle(Platform::TextLabel& label, ResultAction onResult, ProblemAction onProblem);
    bool IsListening(const Platform::TextLabel& label) const;
    bool IsListening() const { return active; }
    // What the last reading came to (none before one has ended).
    const std::optional<ReadingResult>& LastResult() const { return lastResult; }
    void Stop();

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Start(Platform::TextLabel& label);
    void Finish(bool report);
    void Show();

    Platform::Ref<Platform::TextLabel> label;
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // each word's bytes
    std::optional<ReadingFollower> follower;
    std::uint64_t session = 0;
    std::size_t heardCount = 0;
    bool active = false;
    bool helping = false;
    ResultAction onResult;
    ProblemAction onProblem;
    std::set<std::string> toldWhy;
    std::optional<ReadingResult> lastResult;
};
