// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Listening/CaptureBuffer.h"

#include <memory>
#include <string>

namespace Platform {

// Where heard sound comes from: the device's microphone, a recorded file
// played in its place (tests, scripts, the tour), or none. Samples are
// 16-bit mono at SAMPLE_RATE. A microphone is open only between Start and
// Stop; calls come from the main thread.
class Microphone {
public:
    static constexpr int SAMPLE_RATE = 16000;

    virtual ~Microphone() = default;
    // Opens the device and sends what it hears into `into`; false, with
    // `why`, when it cannot.
    virtual bool Start(CaptureBuffer& into, std::string& why) = 0;
    virtual void Stop() = 0;
    // True once a started microphone has stopped hearing (unplugged, refused).
    virtual bool Failed() const = 0;

    // The microphone in use: none until the window layer or a script sets one.
    static Microphone& Current();
    static std::unique_ptr<Microphone> Set(std::unique_ptr<Microphone> microphone);
};

class NoMicrophone final : public Microphone {
public:
    bool Start(CaptureBuffer&, std::string& why) override
    {
        why = "there is no microphone";
        return false;
    }
    void Stop() override {}
    bool Failed() const override { return false; }
};

}  // namespace Platform
