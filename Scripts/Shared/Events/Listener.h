#pragma once

#include "Platform/Core/Handle.h"

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>

namespace Shared::Events {

// A callable identified by its receiver and its operation: two listeners
// made separately from the same pair compare equal, so either unsubscribes
// the other. A receiver that is a scene component is held by handle and is
// skipped once destroyed.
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
        call = function;
    }

    void operator()(Args... args) const
    {
        if (!alive || alive()) {
            call(std::forward<Args>(args)...);
        }
    }

    friend bool operator==(const Listener& a, const Listener& b)
    {
        return a.receiver == b.receiver && a.methodType == b.methodType && a.methodBytes == b.methodBytes;
    }

private:
    template <class R, class M>
    void Init(R* target, M method)
    {
        static_assert(sizeof(method) <= sizeof(methodBytes), "unexpected member function pointer size");
        std::memcpy(methodBytes.data(), &method, sizeof(method));
        call = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
        if constexpr (std::is_base_of_v<Platform::Handled, R>) {
            Platform::Ref<R> handle(target);
            alive = [handle] { return !handle.IsNull(); };
        }
    }

    const void* receiver;
    std::type_index methodType;
    std::array<unsigned char, 32> methodBytes{};
    std::function<void(Args...)> call;
    std::function<bool()> alive;
};

}  // namespace Shared::Events
