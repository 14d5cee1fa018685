// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Random.h"

#include <random>

namespace Platform {

namespace {
// Keeps one process-wide generator with its two hooks. Range takes its result from the source if
// one is set, otherwise from the engine, and then reports it to the observer.
struct RandomState {
    std::mt19937 engine{std::random_device{}()};
    Random::Observer observer;
    Random::Source source;
};
RandomState& State()
{
    static RandomState state;
    return state;
}
}  // namespace

int Random::Range(int min, int max)
{
    auto& state = State();
    int result = min;
    if (state.source) {
        result = state.source(min, max);
    } else if (max > min) {
        // The distribution includes both ends, hence max - 1: Range(2, 5) gives 2, 3 or 4. An
        // empty range draws nothing and leaves the sequence unchanged.
        std::uniform_int_distribution<int> distribution(min, max - 1);
        result = distribution(state.engine);
    }
    if (state.observer) {
        state.observer(min, max, result);
    }
    return result;
}

void Random::Seed(std::uint32_t seed) { State().engine.seed(seed); }

Random::Observer Random::SetObserver(Observer observer)
{
    auto previous = std::move(State().observer);
    State().observer = std::move(observer);
    return previous;
}

Random::Source Random::SetSource(Source source)
{
    auto previous = std::move(State().source);
    State().source = std::move(source);
    return previous;
}

}  // namespace Platform
