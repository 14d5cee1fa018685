// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <type_traits>

namespace Platform {

struct HandleId {
    std::uint32_t index = 0;       // 0 is "no object"
    std::uint32_t generation = 0;
    friend bool operator==(const HandleId&, const HandleId&) = default;
};

class Handled;

// Slots of every live scene object and component. A slot's generation
// goes up when its owner dies, so old handles to it read as null even
// after the slot is reused. Main thread only.
class HandleTable {
public:
    static HandleId Acquire(Handled* object);
    static void Release(HandleId id);
    static Handled* Resolve(HandleId id);
};

// Base of everything a handle can point at.
class Handled {
public:
    Handled() : id(HandleTable::Acquire(this)) {}
    virtual ~Handled() { HandleTable::Release(id); }
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

    HandleId Id() const { return id; }

private:
    HandleId id;
};

// A generation-checked handle: reads as null once its target is destroyed.
// Behaviours keep these, never raw pointers, across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id(object ? static_cast<const Handled*>(object)->Id() : HandleId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : id(other.Id()) {}

    T* Get() const
    {
        Handled* target = HandleTable::Resolve(id);
        return target ? static_cast<T*>(target) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }

    HandleId Id() const { return id; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id == b.id; }

private:
    template <class U>
    friend class Ref;
    HandleId id;
};

}  // namespace Platform
