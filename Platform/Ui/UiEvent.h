// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// A widget's event (a click, a value change, the end of editing): listeners
// are plain functions, called in the order added, from a snapshot, so a
// listener may add or remove listeners while it runs.
//
// A listener bound to an owner (Bind) is skipped once that owner is
// destroyed, so a screen's handler never runs on a screen that is gone:
//     backButton->onClick.Bind(this, &LevelPanel::OnBackButton);
//     option.Button()->onClick.Bind(this, [this, option] { OnIncorrectOption(option); });
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) { return Add(std::move(listener), HandleId{}); }

    // Calls `handler` on `owner` (a member function, taking the event's
    // arguments or none) or calls `handler` itself, while `owner` lives.
    template <class Owner, class Handler>
    int Bind(Owner* owner, Handler handler)
    {
        static_assert(std::is_base_of_v<Handled, Owner>, "an owner is a scene object or a component");
        const HandleId id = static_cast<const Handled*>(owner)->Id();
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            return Add(
                [owner, handler](Args... args) {
                    if constexpr (std::is_invocable_v<Handler, Owner*, Args...>) {
                        (owner->*handler)(args...);
                    } else {
                        (owner->*handler)();
                    }
                },
                id);
        } else {
            return Add(Listener(std::move(handler)), id);
        }
    }

    void RemoveListener(int id)
    {
        std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const
    {
        std::vector<Entry> snapshot = listeners;
        for (auto& entry : snapshot) {
            if (entry.owner.index != 0 && !HandleTable::Resolve(entry.owner)) {
                continue;
            }
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
        HandleId owner;  // index 0: bound to no owner
    };

    int Add(Listener listener, HandleId owner)
    {
        // Listeners of owners already gone are dropped as new ones come.
        std::erase_if(listeners, [](const Entry& entry) { return entry.owner.index != 0 && !HandleTable::Resolve(entry.owner); });
        listeners.push_back({nextId, std::move(listener), owner});
        return nextId++;
    }

    std::vector<Entry> listeners;
    int nextId = 1;
};

}  // namespace Platform
