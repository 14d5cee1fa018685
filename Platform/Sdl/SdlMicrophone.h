// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Listening/Microphone.h"

#include <atomic>
#include <cstdint>

namespace Platform {

// The device's microphone through SDL2's audio capture, at 16 kHz mono,
// opened only between Start and Stop. SDL's audio thread hands each block
// to the capture buffer; an unplugged or refused device reads as Failed.
class SdlMicrophone final : public Microphone {
public:
    ~SdlMicrophone() override;
    bool Start(CaptureBuffer& into, std::string& why) override;
    void Stop() override;
    bool Failed() const override;

private:
    static void Captured(void* self, std::uint8_t* stream, int length);

    std::uint32_t device = 0;
    CaptureBuffer* buffer = nullptr;
};

}  // namespace Platform
