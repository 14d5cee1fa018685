#pragma once

#include "Scripts/Shared/Events/IDispatcheable.h"
#include "Scripts/Shared/Events/Listener.h"

#include <algorithm>
#include <type_traits>
#include <typeindex>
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

    static void Subscribe(const Action& listener) { Add(LISTENERS_MAP, listener); }
    static void Subscribe(const PayloadAction& listener) { Add(DISPATCHEABLE_LISTENERS_MAP, listener); }
    static void Unsubscribe(const Action& listener) { Remove(LISTENERS_MAP, listener); }
    static void Unsubscribe(const PayloadAction& listener) { Remove(DISPATCHEABLE_LISTENERS_MAP, listener); }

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

    static void Dispatch()
    {
        auto found = LISTENERS_MAP.find(Key());
        if (found == LISTENERS_MAP.end()) {
            return;
        }
        const std::vector<Action> snapshot = found->second;
        for (const Action& listener : snapshot) {
            listener();
        }
    }

    // The parameterless listeners first, then the payload listeners.
    static void Dispatch(const T& dispatcheable)
    {
        Dispatch();
        auto found = DISPATCHEABLE_LISTENERS_MAP.find(Key());
        if (found == DISPATCHEABLE_LISTENERS_MAP.end()) {
            return;
        }
        const std::vector<PayloadAction> snapshot = found->second;
        for (const PayloadAction& listener : snapshot) {
            listener(dispatcheable);
        }
    }

private:
    // A set in subscription order; small enough that a linear search is the fastest.
    template <class L>
    using Sets = std::unordered_map<std::type_index, std::vector<L>>;

    static std::type_index Key() { return std::type_index(typeid(T)); }

    template <class L>
    static void Add(Sets<L>& map, const L& listener)
    {
        auto& set = map[Key()];
        if (std::find(set.begin(), set.end(), listener) == set.end()) {
            set.push_back(listener);
        }
    }
    template <class L>
    static void Remove(Sets<L>& map, const L& listener)
    {
        auto found = map.find(Key());
        if (found != map.end()) {
            std::erase(found->second, listener);
        }
    }

    static inline Sets<Action> LISTENERS_MAP;
    static inline Sets<PayloadAction> DISPATCHEABLE_LISTENERS_MAP;
};

}  // namespace Shared::Events
