#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Json/Json.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform {

class Behaviour;
class ObjectTemplate;
class SceneObject;

// A scene or template file that cannot be read: the message names the file
// and the place inside it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a value is being read from while a tree is built from its
// description: the file, the JSON path inside it, the root of the tree
// (references are paths from it) and the references still to resolve.
class LoadContext {
public:
    explicit LoadContext(std::string source) : source(std::move(source)) {}

    const std::string& Source() const { return source; }
    const std::string& Path() const { return path; }
    // The root of the whole tree being built, set once it is complete.
    SceneObject* Root() const { return root; }
    void SetRoot(SceneObject* value) { root = value; }
    // The root of the file being read: a tree can include other templates'
    // trees, and their references are relative to their own root.
    SceneObject* FileRoot() const { return fileRoot; }
    // While a template is checked on its own, references to the whole tree
    // ("/...") cannot be resolved yet and are left empty.
    bool CheckingAlone() const { return checkingAlone; }
    void SetCheckingAlone(bool value) { checkingAlone = value; }
    // Whether the field being read may hold a null reference: only one
    // registered as optional may.
    bool NullReferenceAllowed() const { return nullReferenceAllowed; }
    void SetNullReferenceAllowed(bool value) { nullReferenceAllowed = value; }

    // Reads an included template's description in its own file's terms.
    class IncludeScope {
    public:
        IncludeScope(LoadContext& context, std::string includedSource)
            : context(context), source(std::move(context.source)), path(std::move(context.path)), fileRoot(context.fileRoot)
        {
            context.source = std::move(includedSource);
            context.path.clear();
            context.fileRoot = nullptr;
        }
        ~IncludeScope()
        {
            context.source = std::move(source);
            context.path = std::move(path);
            context.fileRoot = fileRoot;
        }
        IncludeScope(const IncludeScope&) = delete;
        IncludeScope& operator=(const IncludeScope&) = delete;

    private:
        LoadContext& context;
        std::string source;
        std::string path;
        SceneObject* fileRoot;
    };
    // Called with each object made; the first of a file becomes its root.
    void NoteObject(SceneObject* object)
    {
        if (!fileRoot) {
            fileRoot = object;
        }
    }

    // References to the whole tree ("/..."), and those left empty while checking alone.
    void NoteWholeTreeReference(bool resolved)
    {
        wholeTreeReferences = true;
        unresolvedReferences = unresolvedReferences || !resolved;
    }
    bool HasWholeTreeReferences() const { return wholeTreeReferences; }
    bool HasUnresolvedReferences() const { return unresolvedReferences; }
    // Objects made so far for the whole tree, included templates' too.
    std::size_t CountObjects(std::size_t made) { return objectCount += made; }

    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] static void FailAt(const std::string& source, const std::string& path, const std::string& message);

    // Runs `resolve` once the whole tree exists.
    void Defer(std::function<void()> resolve) { deferred.push_back(std::move(resolve)); }
    void RunDeferred();

    // Appends one step to the JSON path while it lives.
    class Scope {
    public:
        Scope(LoadContext& context, const std::string& step) : context(context), previous(context.path.size())
        {
            context.path += "/" + step;
        }
        ~Scope() { context.path.resize(previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context;
        std::size_t previous;
    };

private:
    std::string source;
    std::string path;
    SceneObject* root = nullptr;
    SceneObject* fileRoot = nullptr;
    bool checkingAlone = false;
    bool nullReferenceAllowed = true;
    bool wholeTreeReferences = false;
    bool unresolvedReferences = false;
    std::size_t objectCount = 0;
    std::vector<std::function<void()>> deferred;
};

// Base of the plain records that descriptions can hold by pointer with a
// "$type" member choosing the derived record.
class Record {
public:
    virtual ~Record() = default;
};

// Enumerations may be written by member name when they specialise this
// with a `static constexpr std::array<std::pair<std::string_view, E>, N> names`.
template <class E>
struct EnumNames;

template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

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

// A component type that descriptions can name.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type, std::function<std::unique_ptr<Behaviour>()> make,
             std::vector<FieldInfo> fields, std::vector<OperationInfo> operations = {},
             std::vector<PropertyInfo> properties = {}, std::function<void*(Behaviour&)> address = {})
        : name(std::move(name)), type(type), make(std::move(make)), fields(std::move(fields)),
          operations(std::move(operations)), properties(std::move(properties)), address(std::move(address))
    {
    }
    // The address of the whole object of this type, which fields and operations work on.
    void* AddressOf(Behaviour& component) const { return address ? address(component) : static_cast<void*>(&component); }
    const OperationInfo* FindOperation(const std::string& operation) const;
    const PropertyInfo* FindProperty(const std::string& property) const;
    const std::string& Name() const { return name; }
    std::type_index CppType() const { return type; }
    std::unique_ptr<Behaviour> Make() const { return make(); }
    const std::vector<FieldInfo>& Fields() const { return fields; }
    void ReadFields(Behaviour& component, const Json& description, LoadContext& context) const;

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

std::string JsonKind(const Json& value);

// ---- codecs: how a JSON value becomes a field value ----

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const Json& value, LoadContext& context)
    {
        if (!value.is_boolean()) {
            context.Fail("expected true or false, found " + JsonKind(value));
        }
        out = value.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& out, const Json& value, LoadContext& context)
    {
        auto number = value.is_number() ? JsonValueInteger(value) : std::nullopt;
        if (!number) {
            context.Fail("expected a whole number, found " + JsonKind(value));
        }
        out = static_cast<T>(*number);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& out, const Json& value, LoadContext& context)
    {
        if (!value.is_number()) {
            context.Fail("expected a number, found " + JsonKind(value));
        }
        out = value.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const Json& value, LoadContext& context)
    {
        if (!value.is_string()) {
            context.Fail("expected a text, found " + JsonKind(value));
        }
        out = value.get<std::string>();
    }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& out, const Json& value, LoadContext& context)
    {
        if constexpr (HasEnumNames<E>::value) {
            if (value.is_string()) {
                for (auto& [name, member] : EnumNames<E>::names) {
                    if (name == value.get<std::string>()) {
                        out = member;
                        return;
                    }
                }
                context.Fail("unknown member name " + value.dump());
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
        if (!value.is_array()) {
            context.Fail("expected a list, found " + JsonKind(value));
        }
        out.clear();
        out.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            LoadContext::Scope scope(context, std::to_string(i));
            out.emplace_back();
            FieldCodec<T>::Read(out.back(), value[i], context);
        }
    }
};

// A reference inside the tree: the "/"-separated path of an object from the
// root of the file's tree ("" is the root itself), or from the root of the
// whole tree when it starts with "/" (a screen included in the main scene
// naming another screen); for a component type, the first component of
// that type on the object. null leaves it empty.
SceneObject* ResolveObjectPath(const std::string& path, SceneObject* fileRoot, LoadContext& context);

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& out, const Json& value, LoadContext& context)
    {
        out = nullptr;
        if (value.is_null()) {
            if (!context.NullReferenceAllowed()) {
                context.Fail("a required reference is null");
            }
            return;
        }
        if (!value.is_string()) {
            context.Fail("expected the path of an object, found " + JsonKind(value));
        }
        std::string path = value.get<std::string>();
        std::string where = context.Path();
        std::string source = context.Source();
        SceneObject* fileRoot = context.FileRoot();
        context.Defer([&out, path, where, source, fileRoot, &context] {
            SceneObject* object = ResolveObjectPath(path, fileRoot, context);
            if (!path.empty() && path.front() == '/') {
                context.NoteWholeTreeReference(object != nullptr);
            }
            if (!object && context.CheckingAlone() && !path.empty() && path.front() == '/') {
                return;
            }
            if (!object) {
                LoadContext::FailAt(source, where, "no object at \"" + path + "\"");
            }
            if constexpr (std::is_same_v<T, SceneObject>) {
                out = object;
            } else {
                T* component = object->GetComponent<T>();
                if (!component) {
                    LoadContext::FailAt(source, where, "the object at \"" + path + "\" has no such component");
                }
                out = component;
            }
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

template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Record, T>>> {
    static void Read(std::shared_ptr<T>& out, const Json& value, LoadContext& context);
};

// Object templates: a template id (resource path) or an inline description.
template <>
struct FieldCodec<std::shared_ptr<const ObjectTemplate>> {
    static void Read(std::shared_ptr<const ObjectTemplate>& out, const Json& value, LoadContext& context);
};

// Name under which the record type T registered (for "$type" defaults).
std::string RecordNameOf(std::type_index type);

template <class T>
void FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Record, T>>>::Read(std::shared_ptr<T>& out,
                                                                                         const Json& value,
                                                                                         LoadContext& context)
{
    out = nullptr;
    if (value.is_null()) {
        return;
    }
    std::shared_ptr<Record> record = ReadRecord(value, context, RecordNameOf(typeid(T)));
    out = std::dynamic_pointer_cast<T>(record);
    if (!out) {
        context.Fail("the record type named by \"$type\" does not fit this field");
    }
}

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
