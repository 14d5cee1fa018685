// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/TypeRegistry.h"

#include "Platform/Core/Behaviour.h"
#include "Platform/Json/Json.h"

#include <map>
#include <span>
#include <unordered_map>

namespace Platform {

namespace {
// Keeps the process-wide tables of component and record types and uses their field lists to fill
// objects from JSON. Registration goes through Add and AddRecord, which refuse a name already
// taken; the Find methods then hand out pointers into the tables. Component reads set the enabled
// flag first, then resolve the component to the address its fields work on. ReadRecord picks a
// type by name, makes the object and fills it through the same field reader.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::map<std::string, RecordTypeInfo> records;
    std::unordered_map<std::type_index, std::string> recordNames;
};
// A function-local static is built on first use, so types can register during the static
// initialisation of other source files, whatever order those run in.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Sets the fields `description` names, leaving the others as they are.
void ReadNamedFields(void* object, const std::vector<FieldInfo>& fields, const Json& description, LoadContext& context,
                     std::span<const std::string_view> skip)
{
    if (!description.is_object()) {
        context.Fail("expected an object of fields, found " + JsonKind(description));
    }
    for (auto& [key, value] : description.items()) {
        bool skipped = false;
        for (auto name : skip) {
            skipped = skipped || key == name;
        }
        if (skipped) {
            continue;
        }
        LoadContext::Scope scope(context, key);
        const FieldInfo* field = nullptr;
        for (auto& candidate : fields) {
            if (candidate.name == key) {
                field = &candidate;
                break;
            }
        }
        if (!field) {
            // Control must not come back from Fail here: field is still null and is dereferenced
            // below.
            context.Fail("unknown field \"" + key + "\"");
        }
        // Null is allowed only while a field that isn't required is read. The previous setting is
        // put back afterwards, so a nested read that sets it for its own fields doesn't change it
        // for the outer one.
        const bool nullAllowed = context.NullReferenceAllowed();
        context.SetNullReferenceAllowed(!field->required);
        field->read(object, value, context);
        context.SetNullReferenceAllowed(nullAllowed);
    }
}

void ReadEnabled(Behaviour& component, const Json& description, LoadContext& context)
{
    // Without an "enabled" member the component keeps its present state. On JSON that is not an
    // object, find also gives end(), which leaves the error to ReadNamedFields.
    auto enabled = description.find("enabled");
    if (enabled != description.end()) {
        LoadContext::Scope scope(context, "enabled");
        bool value = true;
        FieldCodec<bool>::Read(value, *enabled, context);
        component.SetEnabled(value);
    }
}
}  // namespace

void ReadFields(void* object, const std::vector<FieldInfo>& fields, const Json& description, LoadContext& context,
                std::initializer_list<std::string_view> skip)
{
    ReadNamedFields(object, fields, description, context, std::span(skip.begin(), skip.size()));
    for (const FieldInfo& field : fields) {
        // Only presence is tested here. A required field written as null passes this check, but it
        // was read above with null references disallowed.
        if (field.required && !description.contains(field.name)) {
            context.Fail("the reference \"" + field.name + "\" is missing");
        }
    }
}

void TypeInfo::ReadFields(Behaviour& component, const Json& description, LoadContext& context) const
{
    ReadEnabled(component, description, context);
    // Both skipped names are members of the description but not entries of the field list;
    // unskipped, they would fail as unknown fields.
    Platform::ReadFields(AddressOf(component), fields, description, context, {"type", "enabled"});
}

void TypeInfo::ReadSomeFields(Behaviour& component, const Json& description, LoadContext& context,
                              std::initializer_list<std::string_view> skip) const
{
    ReadEnabled(component, description, context);
    std::vector<std::string_view> skipped{"type", "enabled"};
    skipped.insert(skipped.end(), skip.begin(), skip.end());
    // Calls ReadNamedFields directly to bypass the check for missing required fields, since an
    // override may name just one of them. Unknown names still fail.
    ReadNamedFields(AddressOf(component), fields, description, context, skipped);
}

TypeInfo::TypeInfo(std::string name, std::type_index type, std::function<std::unique_ptr<Behaviour>()> make,
                   std::vector<FieldInfo> fields, std::vector<OperationInfo> operations,
                   std::vector<PropertyInfo> properties, std::function<void*(Behaviour&)> address)
    : name(std::move(name)), type(type), make(std::move(make)), fields(std::move(fields)),
      operations(std::move(operations)), properties(std::move(properties)), address(std::move(address))
{
}

void* TypeInfo::AddressOf(Behaviour& component) const
{
    // The field readers take a void*, so the pointer must already be right for the concrete type.
    // With multiple inheritance the Behaviour part may not lie at the start of the object, and the
    // registered cast corrects for that; without one, the Behaviour address is used as it is.
    return address ? address(component) : static_cast<void*>(&component);
}

std::unique_ptr<Behaviour> TypeInfo::Make() const { return make(); }

const OperationInfo* TypeInfo::FindOperation(const std::string& operation) const
{
    for (auto& candidate : operations) {
        if (candidate.name == operation) {
            return &candidate;
        }
    }
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(const std::string& property) const
{
    for (auto& candidate : properties) {
        if (candidate.name == property) {
            return &candidate;
        }
    }
    return nullptr;
}

bool InvokeOperation(Behaviour& component, const std::string& operation, const std::string& argument)
{
    const TypeInfo* type = component.Type();
    // A component without type information is treated like one that lacks the operation: the
    // result is false.
    const OperationInfo* found = type ? type->FindOperation(operation) : nullptr;
    if (!found) {
        return false;
    }
    found->call(type->AddressOf(component), argument);
    return true;
}

const TypeInfo* TypeRegistry::Find(const std::string& name)
{
    auto& registry = TheRegistry();
    auto found = registry.byName.find(name);
    return found == registry.byName.end() ? nullptr : found->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type)
{
    auto& registry = TheRegistry();
    auto found = registry.byType.find(type);
    return found == registry.byType.end() ? nullptr : found->second;
}

const RecordTypeInfo* TypeRegistry::FindRecord(const std::string& name)
{
    auto& registry = TheRegistry();
    auto found = registry.records.find(name);
    // Map nodes don't move when others are inserted, so this pointer stays good as more records
    // register.
    return found == registry.records.end() ? nullptr : &found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All()
{
    std::vector<const TypeInfo*> result;
    // The map is sorted, so the result comes in name order, not in order of registration.
    for (auto& [name, info] : TheRegistry().byName) {
        result.push_back(info.get());
    }
    return result;
}

bool TypeRegistry::Add(TypeInfo info)
{
    auto& registry = TheRegistry();
    if (registry.byName.count(info.Name())) {
        throw std::logic_error("Two component types registered as " + info.Name());
    }
    auto stored = std::make_unique<TypeInfo>(std::move(info));
    // This must come before the next line, which moves stored away. emplace keeps an existing
    // entry, so a C++ type registered under two names is found by type as the first, while both
    // names work.
    registry.byType.emplace(stored->CppType(), stored.get());
    registry.byName.emplace(stored->Name(), std::move(stored));
    return true;
}

bool TypeRegistry::AddRecord(RecordTypeInfo info)
{
    auto& registry = TheRegistry();
    if (registry.records.count(info.name)) {
        throw std::logic_error("Two record types registered as " + info.name);
    }
    // RecordTypeInfo carries no C++ type, so one sample is made just to ask typeid for it; make
    // therefore already runs during registration.
    std::shared_ptr<Record> sample = info.make();
    const Record& probe = *sample;
    // Assignment overwrites, unlike emplace for components: a record type registered under two
    // names is reported by RecordNameOf under the later one.
    registry.recordNames[std::type_index(typeid(probe))] = info.name;
    // The key is a copy because info is moved from in the same call.
    std::string name = info.name;
    registry.records.emplace(name, std::move(info));
    return true;
}

std::string RecordNameOf(std::type_index type)
{
    auto& names = TheRegistry().recordNames;
    auto found = names.find(type);
    return found == names.end() ? std::string() : found->second;
}

std::shared_ptr<Record> ReadRecord(const Json& value, LoadContext& context, const std::string& defaultType)
{
    if (!value.is_object()) {
        context.Fail("expected a record, found " + JsonKind(value));
    }
    std::string typeName = defaultType;
    // JsonMemberText also turns values that aren't strings into text, so a "$type" of 5 looks up a
    // record named "5". The default applies only when the member is absent.
    if (auto named = JsonMemberText(value, "$type")) {
        typeName = *named;
    }
    const RecordTypeInfo* type = TypeRegistry::FindRecord(typeName);
    if (!type) {
        context.Fail("unknown record type \"" + typeName + "\"");
    }
    std::shared_ptr<Record> record = type->make();
    ReadFields(record.get(), type->fields, value, context, {"$type"});
    return record;
}

}  // namespace Platform
