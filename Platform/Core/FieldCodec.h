// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldList.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneObject.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

// How a JSON value becomes a field value. The templates here only pick the
// reader; the readers themselves, which look into the document, are in
// FieldCodec.cpp, so that a file registering a type does not compile the
// whole JSON library.
namespace Platform {

class ObjectTemplate;

// "null", "an object", "the text \"x\"", ...: a value's kind for a message.
std::string JsonKind(const Json& value);

namespace FieldReaders {
bool Bool(const Json& value, LoadContext& context);
long long WholeNumber(const Json& value, LoadContext& context);
double Number(const Json& value, LoadContext& context);
std::string Text(const Json& value, LoadContext& context);
// The member name a value gives, or null when it is not a text.
const std::string* MemberName(const Json& value);
[[noreturn]] void FailUnknownMemberName(const Json& value, LoadContext& context);
// The length of a list, failing when the value is not one, and its items.
std::size_t ListSize(const Json& value, LoadContext& context);
const Json& ListItem(const Json& value, std::size_t index);
bool IsNull(const Json& value);
// Reads the path of a reference and, once the whole tree exists, hands
// `set` the object it names; `set` answers false when the object lacks the
// component wanted. Null leaves the reference empty where that is allowed.
void Reference(const Json& value, LoadContext& context, std::function<bool(SceneObject& object)> set);
}  // namespace FieldReaders

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const Json& value, LoadContext& context) { out = FieldReaders::Bool(value, context); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const Json& value, LoadContext& context)
    {
        out = static_cast<T>(FieldReaders::WholeNumber(value, context));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const Json& value, LoadContext& context) { out = static_cast<T>(FieldReaders::Number(value, context)); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const Json& value, LoadContext& context) { out = FieldReaders::Text(value, context); }
};

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const Json& value, LoadContext& context)
    {
        if constexpr (HasEnumNames<E>::value) {
            if (const std::string* text = FieldReaders::MemberName(value)) {
                for (auto& [name, member] : EnumNames<E>::names) {
                    if (name == *text) {
                        out = member;
                        return;
                    }
                }
                FieldReaders::FailUnknownMemberName(value, context);
            }
        }
        std::underlying_type_t<E> number{};
        FieldCodec<std::underlying_type_t<E>>::Read(number, value, context);
        out = static_cast<E>(number);
    }
};

template <>
struct FieldCodec<Vec2> {
    static void Read(Vec2& out, const Json& value, LoadContext& context);
};
template <>
struct FieldCodec<Vec3> {
    static void Read(Vec3& out, const Json& value, LoadContext& context);
};
template <>
struct FieldCodec<Color> {
    // [r, g, b], [r, g, b, a] with components from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(Color& out, const Json& value, LoadContext& context);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& out, const Json& value, LoadContext& context)
    {
        const std::size_t size = FieldReaders::ListSize(value, context);
        out.clear();
        out.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            LoadContext::Scope scope(context, std::to_string(i));
            out.emplace_back();
            FieldCodec<T>::Read(out.back(), FieldReaders::ListItem(value, i), context);
        }
    }
};

// A reference inside the tree: the "/"-separated path of an object from the
// root of the file's tree ("" is the root itself), or from the root of the
// whole tree when it starts with "/" (a screen included in the main scene
// naming another screen); for a component type, the first component of
// that type on the object. null leaves it empty, in an optional field only.
SceneObject* ResolveObjectPath(const std::string& path, SceneObject* fileRoot, LoadContext& context);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& value, LoadContext& context)
    {
        out = nullptr;
        FieldReaders::Reference(value, context, [&out](SceneObject& object) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = &object;
            } else {
                out = object.GetComponent<T>();
            }
            return !out.IsNull();
        });
    }
};

// Plain records with a Describe: a JSON object of their fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<IsDescribed<T>::value && !std::is_base_of_v<Behaviour, T>>> {
    static void Read(T& out, const Json& value, LoadContext& context)
    {
        static const std::vector<FieldInfo> fields = DescribeFields<T>();
        ReadFields(&out, fields, value, context, {});
    }
};

// Records held by pointer: "$type" names a registered record type derived
// from T (T itself when absent); null leaves the pointer empty.
std::shared_ptr<Record> ReadRecord(const Json& value, LoadContext& context, const std::string& defaultType);

// Name under which the record type T registered (for "$type" defaults).
std::string RecordNameOf(std::type_index type);

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Record, T>>> {
    static void Read(std::shared_ptr<T>& out, const Json& value, LoadContext& context)
    {
        out = nullptr;
        if (FieldReaders::IsNull(value)) {
            return;
        }
        std::shared_ptr<Record> record = ReadRecord(value, context, RecordNameOf(typeid(T)));
        out = std::dynamic_pointer_cast<T>(record);
        if (!out) {
            context.Fail("the record type named by \"$type\" does not fit this field");
        }
    }
};

// Object templates: a template id (resource path) or an inline description.
template <>
struct FieldCodec<std::shared_ptr<const ObjectTemplate>> {
    static void Read(std::shared_ptr<const ObjectTemplate>& out, const Json& value, LoadContext& context);
};

}  // namespace Platform
