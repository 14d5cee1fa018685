// SPDX-License-Identifier: GPL-3.0-or-later
// Dispatch copies the listener set before calling it; this shows what that
// costs for a full level grid of listening cards.

#include "Scripts/Events/OnLevelPassedDispatcheable.h"
#include "Scripts/Shared/Events/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Card {
    int heard = 0;
    void OnLevelPassed(const OnLevelPassedDispatcheable& event) { heard += event.Value; }
};

void EventDispatchToListeners(benchmark::State& state)
{
    using Dispatcher = Shared::Events::EventDispatcher<OnLevelPassedDispatcheable>;
    std::vector<Card> cards(static_cast<std::size_t>(state.range(0)));
    for (Card& card : cards) {
        Dispatcher::Subscribe(&card, &Card::OnLevelPassed);
    }
    for (auto _ : state) {
        Dispatcher::Dispatch(OnLevelPassedDispatcheable(1));
    }
    for (Card& card : cards) {
        Dispatcher::Unsubscribe(&card, &Card::OnLevelPassed);
    }
    benchmark::DoNotOptimize(cards.front().heard);
}
BENCHMARK(EventDispatchToListeners)->Arg(50);

}  // namespace
