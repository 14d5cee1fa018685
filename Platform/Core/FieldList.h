// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/LoadContext.h"
#include "Platform/Json/JsonFwd.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class Behaviour;

// Base of the plain records that descriptions can hold by pointer with a
// "$type" member choosing the derived record.
class Record {
public:
    virtual ~Record() = default;
};

template <class T, class = void>
struct FieldCodec;

// One named, settable field of a component or record.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json& value, LoadContext& context)> read;
    // A reference (or a list or record holding references) that its owner
    // cannot work without: a description that leaves it out, or sets a
    // reference in it to null, fails to load.
    bool required = false;
};

// Marks a reference field that a description may leave out or set to null:
// `fields.Field("hint", &Panel::hint, Platform::Optional)`.
struct OptionalField {};
inline constexpr OptionalField Optional{};

// A reference, or a list of them: the fields that can be marked optional.
template <class V>
struct IsReferenceField : std::false_type {};
template <class T>
struct IsReferenceField<Ref<T>> : std::true_type {};
template <class T>
struct IsReferenceField<std::vector<T>> : IsReferenceField<T> {};

template <class V>
struct ReferenceHolding;

// A public operation that animation events and scripted calls can name;
// it takes no argument or one text.
struct OperationInfo {
    std::string name;
    std::function<void(void* owner, const std::string& argument)> call;
};

// A number that animation clips can drive (an opacity, a fill amount).
struct PropertyInfo {
    std::string name;
    std::function<float(const void* owner)> get;
    std::function<void(void* owner, float value)> set;
};

template <class Owner>
class FieldList {
public:
    // A field that holds references is required.
    template <class V, class Class>
    FieldList& Field(std::string name, V Class::*member)
    {
        return Add(std::move(name), member, ReferenceHolding<V>::Required());
    }
    template <class V, class Class>
    FieldList& Field(std::string name, V Class::*member, OptionalField)
    {
        static_assert(IsReferenceField<V>::value, "only a reference field is marked optional");
        return Add(std::move(name), member, false);
    }
    template <class Class>
    FieldList& Operation(std::string name, void (Class::*method)())
    {
        operations.push_back({std::move(name), [method](void* owner, const std::string&) {
                                  (static_cast<Class*>(static_cast<Owner*>(owner))->*method)();
                              }});
        return *this;
    }
    template <class Class>
    FieldList& Operation(std::string name, void (Class::*method)(const std::string&))
    {
        operations.push_back({std::move(name), [method](void* owner, const std::string& argument) {
                                  (static_cast<Class*>(static_cast<Owner*>(owner))->*method)(argument);
                              }});
        return *this;
    }
    template <class Class>
    FieldList& Property(std::string name, float (Class::*get)() const, void (Class::*set)(float))
    {
        properties.push_back({std::move(name),
                              [get](const void* owner) { return (static_cast<const Class*>(static_cast<const Owner*>(owner))->*get)(); },
                              [set](void* owner, float value) { (static_cast<Class*>(static_cast<Owner*>(owner))->*set)(value); }});
        return *this;
    }
    // The fields, operations and properties of a described base class.
    template <class Base>
    FieldList& Inherit()
    {
        FieldList<Base> base;
        Base::Describe(base);
        for (auto& field : base.fields) {
            fields.push_back({field.name,
                              [read = field.read](void* owner, const Json& value, LoadContext& context) {
                                  read(static_cast<Base*>(static_cast<Owner*>(owner)), value, context);
                              },
                              field.required});
        }
        for (auto& operation : base.operations) {
            operations.push_back({operation.name, [call = operation.call](void* owner, const std::string& argument) {
                                      call(static_cast<Base*>(static_cast<Owner*>(owner)), argument);
                                  }});
        }
        for (auto& property : base.properties) {
            properties.push_back({property.name,
                                  [get = property.get](const void* owner) {
                                      return get(static_cast<const Base*>(static_cast<const Owner*>(owner)));
                                  },
                                  [set = property.set](void* owner, float value) {
                                      set(static_cast<Base*>(static_cast<Owner*>(owner)), value);
                                  }});
        }
        return *this;
    }

    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<PropertyInfo> properties;

private:
    template <class V, class Class>
    FieldList& Add(std::string name, V Class::*member, bool required)
    {
        static_assert(std::is_base_of_v<Class, Owner>);
        fields.push_back({std::move(name),
                          [member](void* owner, const Json& value, LoadContext& context) {
                              Owner* self = static_cast<Owner*>(owner);
                              FieldCodec<V>::Read(static_cast<Class*>(self)->*member, value, context);
                          },
                          required});
        return *this;
    }
};

template <class T, class = void>
struct IsDescribed : std::false_type {};
template <class T>
struct IsDescribed<T, std::void_t<decltype(T::Describe(std::declval<FieldList<T>&>()))>> : std::true_type {};

template <class T>
FieldList<T> DescribeAll()
{
    FieldList<T> list;
    if constexpr (IsDescribed<T>::value) {
        T::Describe(list);
    }
    return list;
}

template <class T>
std::vector<FieldInfo> DescribeFields()
{
    return std::move(DescribeAll<T>().fields);
}

// Whether a field of type V holds a required reference: a reference, a list
// of them, or a plain record (or a list of records) with a required field.
template <class V>
struct ReferenceHolding {
    static bool Required()
    {
        if constexpr (IsReferenceField<V>::value) {
            return true;
        } else if constexpr (IsDescribed<V>::value && !std::is_base_of_v<Behaviour, V>) {
            for (const FieldInfo& field : DescribeFields<V>()) {
                if (field.required) {
                    return true;
                }
            }
        }
        return false;
    }
};
template <class T>
struct ReferenceHolding<std::vector<T>> {
    static bool Required() { return ReferenceHolding<T>::Required(); }
};

// Sets the members of `object` named in `description` (a JSON object);
// fails on a member that is not a field. `skip` names members read elsewhere.
void ReadFields(void* object, const std::vector<FieldInfo>& fields, const Json& description, LoadContext& context,
                std::initializer_list<std::string_view> skip);

}  // namespace Platform
