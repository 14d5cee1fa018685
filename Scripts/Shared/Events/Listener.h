// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>

namespace Shared::Events {

// A callable identified by its receiver and its operation: two listeners
// made separately from the same pair compare equal, so either unsubscribes
// the other. A receiver that is a scene component is held by handle: it is
// skipped once destroyed, and a receiver made later at the same address is
// another listener. Copying one allocates nothing.
template <class... Args>
class Listener {
public:
    template <class R>
    Listener(R* receiver, void (R::*method)(Args...)) : receiver(receiver), methodType(typeid(method))
    {
        Init(receiver, method);
    }
    template <class R>
    Listener(R* receiver, void (R::*method)(Args...) const) : receiver(receiver), methodType(typeid(method))
    {
        Init(receiver, method);
    }
    // A free function; its address is its identity.
    explicit Listener(void (*function)(Args...)) : receiver(nullptr), methodType(typeid(function))
    {
        static_assert(sizeof(function) <= sizeof(methodBytes));
        std::memcpy(methodBytes.data(), &function, sizeof(function));
        invoke = [](const Listener& self, Args... args) {
            void (*target)(Args...) = nullptr;
            std::memcpy(&target, self.methodBytes.data(), sizeof(target));
            target(std::forward<Args>(args)...);
        };
    }

    void operator()(Args... args) const
    {
        if (IsAlive()) {
            invoke(*this, std::forward<Args>(args)...);
        }
    }

    // False once a receiver held by handle has been destroyed.
    bool IsAlive() const { return handle.index == 0 || Platform::HandleTable::Resolve(handle) != nullptr; }

    friend bool operator==(const Listener& a, const Listener& b)
    {
        return a.receiver == b.receiver && a.handle == b.handle && a.methodType == b.methodType && a.methodBytes == b.methodBytes;
    }

    struct Hash {
        std::size_t operator()(const Listener& listener) const
        {
            std::size_t hash = std::hash<const void*>()(listener.receiver);
            auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
            mix(listener.handle.index);
            mix(listener.handle.generation);
            mix(listener.methodType.hash_code());
            for (std::size_t at = 0; at < listener.methodBytes.size(); at += sizeof(std::size_t)) {
                std::size_t word = 0;
                std::memcpy(&word, listener.methodBytes.data() + at, sizeof(word));
                mix(word);
            }
            return hash;
        }
    };

private:
    template <class R, class M>
    void Init(R*, M method)
    {
        static_assert(sizeof(method) <= sizeof(methodBytes), "unexpected member function pointer size");
        std::memcpy(methodBytes.data(), &method, sizeof(method));
        invoke = [](const Listener& self, Args... args) {
            M target{};
            std::memcpy(&target, self.methodBytes.data(), sizeof(target));
            (static_cast<R*>(const_cast<void*>(self.receiver))->*target)(std::forward<Args>(args)...);
        };
        if constexpr (std::is_base_of_v<Platform::Handled, R>) {
            handle = static_cast<const Platform::Handled*>(static_cast<R*>(const_cast<void*>(receiver)))->Id();
        }
    }

    const void* receiver;
    Platform::HandleId handle;  // index 0 for a receiver that is not held by handle
    std::type_index methodType;
    std::array<unsigned char, 32> methodBytes{};
    void (*invoke)(const Listener&, Args...) = nullptr;
};

}  // namespace Shared::Events
