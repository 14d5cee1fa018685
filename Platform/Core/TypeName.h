// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Platform {

// The full name of a type as written in the code ("Shared::Persistence::DatabaseService").
inline std::string TypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

template <class T>
std::string TypeName()
{
    return TypeName(typeid(T));
}

}  // namespace Platform
