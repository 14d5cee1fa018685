// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Platform {

// Samples on their way from a microphone (its audio thread) to the
// recogniser (its worker). Bounded: a recogniser that falls behind loses
// the oldest samples rather than the memory of a microphone left open for
// half an hour; what was lost is counted, so that times stay right.
class CaptureBuffer {
public:
    explicit CaptureBuffer(std::size_t capacity) : ring(capacity > 0 ? capacity : 1) {}

    void Push(const std::int16_t* samples, std::size_t count);
    // Up to `max` samples, waiting at most `waitSeconds` for the first; an
    // empty result when none came or the buffer was closed.
    std::vector<std::int16_t> Pop(std::size_t max, double waitSeconds);
    // Wakes a waiting Pop for good: the source has ended or failed.
    void Close();
    void Reopen();
    bool Closed() const;
    // Samples pushed in all, and those dropped for want of room.
    std::uint64_t Pushed() const;
    std::uint64_t Dropped() const;
    std::size_t Capacity() const { return ring.size(); }
    // Blocks the pushing side while the buffer is full: a file fed faster
    // than real time loses nothing (a live microphone never waits).
    void SetBackpressure(bool on);

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::int16_t> ring;
    std::size_t head = 0;  // oldest
    std::size_t size = 0;
    std::uint64_t pushed = 0;
    std::uint64_t dropped = 0;
    bool closed = false;
    bool backpressure = false;
};

}  // namespace Platform
