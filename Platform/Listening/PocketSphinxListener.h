// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Listening/CaptureBuffer.h"
#include "Platform/Listening/ReadingListener.h"
#include "Platform/Listening/SpeechModel.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Platform {

struct PocketSphinxDecoder;

// PocketSphinx following a reading. Its worker thread loads the model
// (when listening is first asked for, never at start-up), takes the
// microphone's sound from a bounded buffer in blocks of 64 ms and decodes
// each against the text's grammar (ReadingGrammar). A word is settled once
// another word follows it or it has stayed the best guess for a quarter of
// a second. The decoder's utterance ends at each pause of the voice (and at
// the latest every 20 seconds), and the next one starts from where the
// reader is: its memory stays bounded however long the microphone is open.
class PocketSphinxListener final : public ReadingListener {
public:
    // Folders searched for models (SpeechModel::Find).
    explicit PocketSphinxListener(std::vector<std::string> roots);
    ~PocketSphinxListener() override;

    bool HasModel(const std::string& model, std::string& why) override;
    std::uint64_t Listen(const ListenRequest& request) override;
    void Resume(std::size_t from) override;
    void SetMuted(bool muted) override;
    void Stop() override;
    ListeningProgress Progress() override;

    // The buffer between the microphone and the decoder (its bound, in tests).
    const CaptureBuffer& Buffer() const { return buffer; }

private:
    void Work();
    void Follow(const ListenRequest& request, std::uint64_t session);
    void Fail(std::uint64_t session, const std::string& problem);
    bool Current(std::uint64_t session);

    std::vector<std::string> roots;
    // Found once per code; written on the main thread, read by the worker (under the mutex).
    std::map<std::string, std::optional<SpeechModel>> models;
    std::map<std::string, std::string> problems;
    CaptureBuffer buffer;

    std::mutex mutex;
    std::condition_variable wake;
    std::optional<ListenRequest> pending;
    std::uint64_t pendingSession = 0;
    bool quit = false;
    ListeningProgress progress;
    std::optional<std::size_t> resumeFrom;
    bool muted = false;
    bool microphoneOpen = false;

    // The worker's own.
    std::unique_ptr<PocketSphinxDecoder> decoder;
    std::thread worker;
};

}  // namespace Platform
