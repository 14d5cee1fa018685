#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Platform {

// A widget's event (a click, a value change, the end of editing): listeners
// are plain functions, called in the order added, from a snapshot, so a
// listener may add or remove listeners while it runs.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener)
    {
        listeners.push_back({nextId, std::move(listener)});
        return nextId++;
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
            entry.listener(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

}  // namespace Platform
