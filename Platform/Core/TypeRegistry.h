// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldCodec.h"
#include "Platform/Core/FieldList.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Component and record types that scene and template files may name, with
// their fields. A header declares its type's Describe with
// Platform/Core/FieldDeclarations.h; the source file that registers it
// includes this.
namespace Platform {

class Behaviour;

// A component type that descriptions can name.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type, std::function<std::unique_ptr<Behaviour>()> make,
             std::vector<FieldInfo> fields, std::vector<OperationInfo> operations = {},
             std::vector<PropertyInfo> properties = {}, std::function<void*(Behaviour&)> address = {});
    // The address of the whole object of this type, which fields and operations work on.
    void* AddressOf(Behaviour& component) const;
    const OperationInfo* FindOperation(const std::string& operation) const;
    const PropertyInfo* FindProperty(const std::string& property) const;
    const std::string& Name() const { return name; }
    std::type_index CppType() const { return type; }
    std::unique_ptr<Behaviour> Make() const;
    const std::vector<FieldInfo>& Fields() const { return fields; }
    void ReadFields(Behaviour& component, const Json& description, LoadContext& context) const;
    // Sets only the fields `description` names, on a component read before
    // (a template's override): none is missing. `skip` names members read elsewhere.
    void ReadSomeFields(Behaviour& component, const Json& description, LoadContext& context,
                        std::initializer_list<std::string_view> skip) const;

private:
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<PropertyInfo> properties;
    std::function<void*(Behaviour&)> address;
};

// Calls the named operation of `component` when its type has one; false otherwise.
bool InvokeOperation(Behaviour& component, const std::string& operation, const std::string& argument = "");

// A record type that a "$type" member can name.
struct RecordTypeInfo {
    std::string name;
    std::function<std::shared_ptr<Record>()> make;
    std::vector<FieldInfo> fields;
};

// Every component and record type that scene and template files may name.
// Types register once, next to their declaration, with STORY_COMPONENT or STORY_RECORD.
class TypeRegistry {
public:
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    static const RecordTypeInfo* FindRecord(const std::string& name);
    static std::vector<const TypeInfo*> All();

    template <class T>
    static bool RegisterComponent(std::string name)
    {
        static_assert(std::is_base_of_v<Behaviour, T>);
        FieldList<T> described = DescribeAll<T>();
        return Add(TypeInfo(std::move(name), typeid(T), [] { return std::unique_ptr<Behaviour>(new T()); },
                            std::move(described.fields), std::move(described.operations), std::move(described.properties),
                            [](Behaviour& component) -> void* { return static_cast<T*>(&component); }));
    }
    template <class T>
    static bool RegisterRecord(std::string name)
    {
        static_assert(std::is_base_of_v<Record, T>);
        return AddRecord({std::move(name), [] { return std::shared_ptr<Record>(new T()); }, DescribeFields<T>()});
    }

private:
    static bool Add(TypeInfo info);
    static bool AddRecord(RecordTypeInfo info);
};

}  // namespace Platform

#define STORY_CONCAT_INNER(a, b) a##b
#define STORY_CONCAT(a, b) STORY_CONCAT_INNER(a, b)

// Registers a component type under the name scene files use for it.
#define STORY_COMPONENT(Type, Name)                                                                          \
    namespace {                                                                                              \
    [[maybe_unused]] const bool STORY_CONCAT(storyRegistered, __LINE__) =                                    \
        ::Platform::TypeRegistry::RegisterComponent<Type>(Name);                                             \
    }

// Registers a record type for "$type" members.
#define STORY_RECORD(Type, Name)                                                                             \
    namespace {                                                                                              \
    [[maybe_unused]] const bool STORY_CONCAT(storyRecordRegistered, __LINE__) =                              \
        ::Platform::TypeRegistry::RegisterRecord<Type>(Name);                                                \
    }

