// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/Microphone.h"

namespace Platform {

namespace {
// Keeps the microphone in use in a function-local static, made on first use as a NoMicrophone. Set
// replaces null with a NoMicrophone too, so Current can dereference without a check.
std::unique_ptr<Microphone>& CurrentMicrophone()
{
    static std::unique_ptr<Microphone> microphone = std::make_unique<NoMicrophone>();
    return microphone;
}
}  // namespace

Microphone& Microphone::Current() { return *CurrentMicrophone(); }

std::unique_ptr<Microphone> Microphone::Set(std::unique_ptr<Microphone> microphone)
{
    std::unique_ptr<Microphone> previous = std::move(CurrentMicrophone());
    CurrentMicrophone() = microphone ? std::move(microphone) : std::make_unique<NoMicrophone>();
    return previous;
}

}  // namespace Platform
