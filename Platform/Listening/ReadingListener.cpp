// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/ReadingListener.h"

namespace Platform {

namespace {
// Keeps the process's one listener, made on first use. Set puts a NoReadingListener in place of
// null, so Current can dereference the holder without a check.
std::unique_ptr<ReadingListener>& CurrentListener()
{
    static std::unique_ptr<ReadingListener> listener = std::make_unique<NoReadingListener>();
    return listener;
}
}  // namespace

ReadingListener& ReadingListener::Current() { return *CurrentListener(); }

std::unique_ptr<ReadingListener> ReadingListener::Set(std::unique_ptr<ReadingListener> listener)
{
    // The caller receives the old listener and decides when it is destroyed.
    std::unique_ptr<ReadingListener> previous = std::move(CurrentListener());
    CurrentListener() = listener ? std::move(listener) : std::make_unique<NoReadingListener>();
    return previous;
}

}  // namespace Platform
