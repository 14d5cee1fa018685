// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Core/TypeName.h"

#include <fmt/format.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Shared::DependencyInjection {

// How the registry holds what is bound under T: scene objects' components by
// a generation-checked handle (the scene owns them), other classes by a
// shared reference, values (an enumeration) by copy.
template <class T>
using Bound = std::conditional_t<std::is_base_of_v<Platform::Handled, T>, Platform::Ref<T>,
                                 std::conditional_t<std::is_class_v<T>, std::shared_ptr<T>, T>>;

// The one place where the game's shared objects meet, keyed by the type the
// caller names (not the object's dynamic type). At most one entry per type;
// an entry holding null still counts as bound. Main thread only.
class InstanceLocator {
public:
    InstanceLocator() = delete;

    template <class T>
    static void Bind(Bound<T> element, bool overrideBound = false)
    {
        auto& map = Elements();
        const std::type_index key(typeid(T));
        if (map.count(key)) {
            if (!overrideBound) {
                throw std::logic_error(
                    fmt::format("An instance of type {0} is already bound.", Platform::TypeName<T>()));
            }
            map.erase(key);
        }
        map.emplace(key, std::any(std::move(element)));
    }

    // What is bound under T, or T's default (null, 0) when nothing is.
    template <class T>
    static Bound<T> Get()
    {
        auto& map = Elements();
        auto found = map.find(std::type_index(typeid(T)));
        if (found == map.end()) {
            return Bound<T>{};
        }
        return std::any_cast<Bound<T>>(found->second);
    }

    template <class T>
    static bool IsBound()
    {
        return Elements().count(std::type_index(typeid(T))) != 0;
    }

    template <class T>
    static void Unbind()
    {
        Elements().erase(std::type_index(typeid(T)));
    }

    static void UnbindAll() { Elements() = {}; }

private:
    static std::unordered_map<std::type_index, std::any>& Elements()
    {
        static std::unordered_map<std::type_index, std::any> elements;
        return elements;
    }
};

}  // namespace Shared::DependencyInjection
