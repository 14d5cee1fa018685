// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scripts/Shared/Events/IDispatcheable.h"
#include "Scripts/Shared/Events/Listener.h"

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Shared::Events {

// A typed publish/subscribe hub: the event class T is the channel. Listeners
// run synchronously, from a snapshot, so a listener may subscribe or
// unsubscribe while a dispatch runs: one removed is still called in that
// dispatch, one added is first called at the next. An error from a listener
// ends the dispatch and reaches the sender. Main thread only.
template <class T>
class EventDispatcher {
    static_assert(std::is_base_of_v<IDispatcheable, T>, "events derive from IDispatcheable");

public:
    using Action = Listener<>;
    using PayloadAction = Listener<const T&>;

    EventDispatcher() = delete;

    static void Subscribe(const Action& listener) { PlainListeners().Add(listener); }
    static void Subscribe(const PayloadAction& listener) { PayloadListeners().Add(listener); }
    static void Unsubscribe(const Action& listener) { PlainListeners().Remove(listener); }
    static void Unsubscribe(const PayloadAction& listener) { PayloadListeners().Remove(listener); }

    // Shorthands for a receiver and one of its operations.
    template <class R>
    static void Subscribe(R* receiver, void (R::*method)())
    {
        Subscribe(Action(receiver, method));
    }
    template <class R>
    static void Subscribe(R* receiver, void (R::*method)(const T&))
    {
        Subscribe(PayloadAction(receiver, method));
    }
    template <class R>
    static void Unsubscribe(R* receiver, void (R::*method)())
    {
        Unsubscribe(Action(receiver, method));
    }
    template <class R>
    static void Unsubscribe(R* receiver, void (R::*method)(const T&))
    {
        Unsubscribe(PayloadAction(receiver, method));
    }

    static void Dispatch() { Run(PlainListeners()); }

    // The parameterless listeners first, then the payload listeners.
    static void Dispatch(const T& dispatcheable)
    {
        Dispatch();
        Run(PayloadListeners(), dispatcheable);
    }

private:
    // Listeners in subscription order, indexed so that a subscribe or an
    // unsubscribe costs the same however many listen. A removed listener
    // leaves a gap that is closed once gaps are half the list.
    template <class L>
    struct Set {
        std::vector<L> order;
        std::vector<bool> removed;
        std::unordered_map<L, std::size_t, typename L::Hash> positions;
        std::size_t gaps = 0;

        void Add(const L& listener)
        {
            if (positions.try_emplace(listener, order.size()).second) {
                order.push_back(listener);
                removed.push_back(false);
            }
        }
        void Remove(const L& listener)
        {
            auto found = positions.find(listener);
            if (found == positions.end()) {
                return;
            }
            removed[found->second] = true;
            positions.erase(found);
            if (++gaps * 2 > order.size()) {
                Compact();
            }
        }
        // The live listeners now; ones whose receiver is gone are dropped.
        std::vector<L> Snapshot()
        {
            std::vector<L> live;
            live.reserve(order.size() - gaps);
            bool dead = false;
            for (std::size_t index = 0; index < order.size(); ++index) {
                if (removed[index]) {
                    continue;
                }
                if (!order[index].IsAlive()) {
                    dead = true;
                    continue;
                }
                live.push_back(order[index]);
            }
            if (dead) {
                for (std::size_t index = 0; index < order.size(); ++index) {
                    if (!removed[index] && !order[index].IsAlive()) {
                        removed[index] = true;
                        positions.erase(order[index]);
                        ++gaps;
                    }
                }
                Compact();
            }
            return live;
        }
        void Compact()
        {
            std::size_t kept = 0;
            for (std::size_t index = 0; index < order.size(); ++index) {
                if (!removed[index]) {
                    positions[order[index]] = kept;
                    order[kept++] = order[index];
                }
            }
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(kept), order.end());
            removed.assign(kept, false);
            gaps = 0;
        }
    };

    template <class L, class... Payload>
    static void Run(Set<L>& set, const Payload&... payload)
    {
        if (set.positions.empty()) {
            return;
        }
        for (const L& listener : set.Snapshot()) {
            listener(payload...);
        }
    }

    static Set<Action>& PlainListeners()
    {
        static Set<Action> set;
        return set;
    }
    static Set<PayloadAction>& PayloadListeners()
    {
        static Set<PayloadAction> set;
        return set;
    }
};

}  // namespace Shared::Events
