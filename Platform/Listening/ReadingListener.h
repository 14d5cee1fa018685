// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A text to follow while it is read aloud: its words as they are shown (one
// entry per lit word) and where its sentences start.
struct ListenRequest {
    std::string model;  // the speech model's language code ("en-us")
    std::vector<std::string> words;
    std::vector<std::size_t> sentenceStarts;
};

// A word of the text heard in its place, and when: seconds of sound since
// listening began (the sound's own clock, so a recording plays out alike).
struct HeardWord {
    std::size_t position = 0;
    double seconds = 0.0;
};

struct ListeningProgress {
    std::uint64_t session = 0;
    bool ready = false;      // the model is loaded and the microphone hears
    bool listening = false;  // asked for and not stopped or failed
    bool failed = false;
    std::string problem;     // why it failed
    double seconds = 0.0;    // of sound heard so far
    double lastVoice = -1.0;  // when a voice was last heard
    std::vector<HeardWord> words;  // in the order heard, settled ones only
    std::vector<bool> checkable;   // per word: whether it can be heard at all
};

// Follows a reader through a text on a worker thread: the microphone's
// sound goes to a recogniser with a grammar made from the text's words.
// Calls come from the main thread and return at once.
class ReadingListener {
public:
    virtual ~ReadingListener() = default;
    // Whether there is a model for a language code; `why` when there is not.
    virtual bool HasModel(const std::string& model, std::string& why) = 0;
    // Starts listening (the microphone opens); returns the session number.
    virtual std::uint64_t Listen(const ListenRequest& request) = 0;
    // The word the reader goes on from after a stop (the game said one).
    virtual void Resume(std::size_t from) = 0;
    // While muted the microphone's sound is not heard (the game's own voice).
    virtual void SetMuted(bool muted) = 0;
    // Stops listening; the microphone closes.
    virtual void Stop() = 0;
    virtual ListeningProgress Progress() = 0;

    // The listener in use: one with no models until the window layer sets another.
    static ReadingListener& Current();
    static std::unique_ptr<ReadingListener> Set(std::unique_ptr<ReadingListener> listener);
};

class NoReadingListener final : public ReadingListener {
public:
    bool HasModel(const std::string&, std::string& why) override
    {
        why = "this build has no speech recogniser";
        return false;
    }
    std::uint64_t Listen(const ListenRequest&) override { return ++session; }
    void Resume(std::size_t) override {}
    void SetMuted(bool) override {}
    void Stop() override {}
    ListeningProgress Progress() override
    {
        ListeningProgress progress;
        progress.session = session;
        progress.failed = true;
        progress.problem = "this build has no speech recogniser";
        return progress;
    }

private:
    std::uint64_t session = 0;
};

}  // namespace Platform
