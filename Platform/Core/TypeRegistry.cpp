#include "Platform/Core/TypeRegistry.h"

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/ObjectTemplate.h"

#include <map>
#include <unordered_map>

namespace Platform {

namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::map<std::string, RecordTypeInfo> records;
    std::unordered_map<std::type_index, std::string> recordNames;
};
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

bool ReadComponents(const Json& value, float* out, std::size_t least, std::size_t most, LoadContext& context)
{
    if (value.is_array() && value.size() >= least && value.size() <= most) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) {
                return false;
            }
            out[i] = value[i].get<float>();
        }
        return true;
    }
    if (value.is_object()) {
        const char* names[] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < most; ++i) {
            auto found = value.find(names[i]);
            if (found != value.end()) {
                if (!found->is_number()) {
                    return false;
                }
                out[i] = found->get<float>();
            }
        }
        for (auto& [key, member] : value.items()) {
            bool known = false;
            for (std::size_t i = 0; i < most; ++i) {
                known = known || key == names[i];
            }
            if (!known) {
                context.Fail("unknown member \"" + key + "\" of a vector");
            }
        }
        return true;
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void LoadContext::Fail(const std::string& message) const { FailAt(source, path, message); }

void LoadContext::FailAt(const std::string& source, const std::string& path, const std::string& message)
{
    throw LoadError(source + (path.empty() ? "" : " at " + path) + ": " + message);
}

void LoadContext::RunDeferred()
{
    // Resolving may defer more (references inside records of references).
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        auto resolve = std::move(deferred[i]);
        resolve();
    }
    deferred.clear();
}

std::string JsonKind(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "the text " + value.dump();
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + value.dump();
    default: return "a value of another kind";
    }
}

void ReadFields(void* object, const std::vector<FieldInfo>& fields, const Json& description, LoadContext& context,
                std::initializer_list<std::string_view> skip)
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
            context.Fail("unknown field \"" + key + "\"");
        }
        const bool nullAllowed = context.NullReferenceAllowed();
        context.SetNullReferenceAllowed(!field->required);
        field->read(object, value, context);
        context.SetNullReferenceAllowed(nullAllowed);
    }
    for (const FieldInfo& field : fields) {
        if (field.required && !description.contains(field.name)) {
            context.Fail("the reference \"" + field.name + "\" is missing");
        }
    }
}

void TypeInfo::ReadFields(Behaviour& component, const Json& description, LoadContext& context) const
{
    auto enabled = description.find("enabled");
    if (enabled != description.end()) {
        LoadContext::Scope scope(context, "enabled");
        bool value = true;
        FieldCodec<bool>::Read(value, *enabled, context);
        component.SetEnabled(value);
    }
    Platform::ReadFields(AddressOf(component), fields, description, context, {"type", "enabled"});
}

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
    return found == registry.records.end() ? nullptr : &found->second;
}

std::vector<const TypeInfo*> TypeRegistry::All()
{
    std::vector<const TypeInfo*> result;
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
    std::shared_ptr<Record> sample = info.make();
    const Record& probe = *sample;
    registry.recordNames[std::type_index(typeid(probe))] = info.name;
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

SceneObject* ResolveObjectPath(const std::string& path, SceneObject* fileRoot, LoadContext& context)
{
    if (!path.empty() && path.front() == '/') {
        SceneObject* root = context.Root();
        return root ? root->Find(path.substr(1)) : nullptr;
    }
    SceneObject* base = fileRoot ? fileRoot : context.Root();
    return base ? base->Find(path) : nullptr;
}

void FieldCodec<Vec2>::Read(Vec2& out, const Json& value, LoadContext& context)
{
    float parts[2] = {out.x, out.y};
    if (!ReadComponents(value, parts, 2, 2, context)) {
        context.Fail("expected [x, y], found " + JsonKind(value));
    }
    out = {parts[0], parts[1]};
}

void FieldCodec<Vec3>::Read(Vec3& out, const Json& value, LoadContext& context)
{
    float parts[3] = {out.x, out.y, out.z};
    if (!ReadComponents(value, parts, 2, 3, context)) {
        context.Fail("expected [x, y, z], found " + JsonKind(value));
    }
    out = {parts[0], parts[1], parts[2]};
}

void FieldCodec<Color>::Read(Color& out, const Json& value, LoadContext& context)
{
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float parts[4] = {0, 0, 0, 1};
            bool good = true;
            for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
                int high = HexDigit(text[1 + i * 2]);
                int low = HexDigit(text[2 + i * 2]);
                good = good && high >= 0 && low >= 0;
                parts[i] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            if (good) {
                out = {parts[0], parts[1], parts[2], parts[3]};
                return;
            }
        }
        context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found " + JsonKind(value));
    }
    float parts[4] = {out.r, out.g, out.b, 1.0f};
    if (!value.is_array() || !ReadComponents(value, parts, 3, 4, context)) {
        context.Fail("expected [r, g, b, a], found " + JsonKind(value));
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
}

void FieldCodec<std::shared_ptr<const ObjectTemplate>>::Read(std::shared_ptr<const ObjectTemplate>& out,
                                                             const Json& value, LoadContext& context)
{
    out = nullptr;
    if (value.is_null()) {
        return;
    }
    if (value.is_string()) {
        std::string id = value.get<std::string>();
        std::shared_ptr<const ObjectTemplate> found;
        try {
            found = ObjectTemplate::Resolve(id);
        } catch (const LoadError& error) {
            context.Fail("the template \"" + id + "\" cannot be read: " + error.what());
        }
        if (!found) {
            context.Fail("no template with the id \"" + id + "\"");
        }
        out = std::move(found);
        return;
    }
    if (value.is_object()) {
        out = ObjectTemplate::FromJson(value, context.Source() + " at " + context.Path());
        return;
    }
    context.Fail("expected a template id or description, found " + JsonKind(value));
}

}  // namespace Platform
