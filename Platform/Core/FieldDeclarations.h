// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a component's or record's header needs to declare its Describe and
// name an enumeration's members: the lists themselves, and how a file's
// values are read into them, come with Platform/Core/TypeRegistry.h in the
// source file that registers the type. The standard headers below are those
// an enumeration's name list is written with.

#include <array>
#include <string_view>
#include <utility>

namespace Platform {

template <class Owner>
class FieldList;

// Enumerations may be written by member name when they specialise this
// with a `static constexpr std::array<std::pair<std::string_view, E>, N> names`.
template <class E>
struct EnumNames;

}  // namespace Platform
