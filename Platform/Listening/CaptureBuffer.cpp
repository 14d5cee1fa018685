// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Listening/CaptureBuffer.h"

#include <algorithm>
#include <chrono>

namespace Platform {

// Carries samples between two threads through a ring guarded by one mutex: head marks the oldest
// sample, size how many wait. When the ring is full, Push overwrites the oldest sample, or with
// backpressure on waits until Pop makes room. Both sides wait on the same condition variable, so
// notify_all is used; notify_one could wake the wrong side.
void CaptureBuffer::Push(const std::int16_t* samples, std::size_t count)
{
    std::unique_lock lock(mutex);
    for (std::size_t i = 0; i < count; ++i) {
        if (backpressure) {
            changed.wait(lock, [&] { return size < ring.size() || closed || !backpressure; });
        }
        if (closed) {
            return;
        }
        if (size == ring.size()) {
            head = (head + 1) % ring.size();
            --size;
            ++dropped;
        }
        // The free slot after the newest sample, wrapped: head 3 and size 2 in a ring of 4 write
        // index 1.
        ring[(head + size) % ring.size()] = samples[i];
        ++size;
        ++pushed;
    }
    lock.unlock();
    changed.notify_all();
}

std::vector<std::int16_t> CaptureBuffer::Pop(std::size_t max, double waitSeconds)
{
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::duration<double>(std::max(0.0, waitSeconds)),
                     [&] { return size > 0 || closed; });
    // Samples left at Close are still handed out; the result is empty once they are gone.
    std::size_t count = std::min(max, size);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = ring[(head + i) % ring.size()];
    }
    head = (head + count) % ring.size();
    size -= count;
    lock.unlock();
    changed.notify_all();
    return out;
}

void CaptureBuffer::Close()
{
    {
        std::lock_guard lock(mutex);
        closed = true;
    }
    changed.notify_all();
}

void CaptureBuffer::Reopen()
{
    std::lock_guard lock(mutex);
    closed = false;
    // Old samples stay in the ring but are out of reach with size 0.
    head = size = 0;
    pushed = dropped = 0;
}

bool CaptureBuffer::Closed() const
{
    std::lock_guard lock(mutex);
    return closed;
}

std::uint64_t CaptureBuffer::Pushed() const
{
    std::lock_guard lock(mutex);
    return pushed;
}

std::uint64_t CaptureBuffer::Dropped() const
{
    std::lock_guard lock(mutex);
    return dropped;
}

void CaptureBuffer::SetBackpressure(bool on)
{
    {
        std::lock_guard lock(mutex);
        backpressure = on;
    }
    changed.notify_all();
}

}  // namespace Platform
