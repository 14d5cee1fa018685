// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Replaces the global operator new and delete, so that each request bumps one atomic counter;
// callers compare two readings of Allocations.
std::atomic<long long> allocations{0};
}  // namespace

namespace Bench {
long long Allocations() { return allocations.load(std::memory_order_relaxed); }
}  // namespace Bench

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so size 0 asks for 1
    // byte.
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
