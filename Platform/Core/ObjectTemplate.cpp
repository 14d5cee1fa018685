// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/ObjectTemplate.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Json/Json.h"

namespace Platform {

// Turns JSON descriptions into detached trees of scene objects. BuildObject recurses through
// children and, by way of BuildIncluded, through other templates, while one LoadContext carries
// the current file, the JSON path, the object count and the deferred references. References are
// resolved only after the whole tree stands, so Build sets the root before it runs the deferred
// work. The tree made to check a template is kept and handed out once, either to Build or to an
// including template; after that a fresh tree is built from the description. Template ids go
// through one process-wide resolver.
std::unique_ptr<SceneObject> TakeCheckedForInclusion(const ObjectTemplate& included);

namespace {
// The resolver is created on first use, so it can be installed or asked for during static
// initialisation elsewhere without depending on the order.
ObjectTemplate::Resolver& TheResolver()
{
    static ObjectTemplate::Resolver resolver;
    return resolver;
}

float ReadNumber(const Json& value, LoadContext& context)
{
    float number = 0.0f;
    FieldCodec<float>::Read(number, value, context);
    return number;
}

// Declared early because BuildIncluded and BuildObject call each other when templates nest.
std::unique_ptr<SceneObject> BuildObject(const Json& description, LoadContext& context);

std::size_t TreeSize(const SceneObject& object)
{
    std::size_t size = 1;
    for (auto& child : object.Children()) {
        size += TreeSize(*child);
    }
    return size;
}

// Adds to a running total shared by the whole load, included trees too, and fails once it passes
// the limit: object 100000 is accepted and object 100001 is not.
void CountObjects(std::size_t made, LoadContext& context)
{
    if (context.CountObjects(made) > ObjectTemplate::kMaxObjects) {
        context.Fail("the tree has more than " + std::to_string(ObjectTemplate::kMaxObjects) +
                     " objects (do templates include one another too often?)");
    }
}

// {"template": id, ...}: the included template's tree, with the placement,
// name and active flag of this description and its extra children.
std::unique_ptr<SceneObject> BuildIncluded(const std::string& id, LoadContext& context)
{
    // Resolved before the IncludeScope opens, so an id that cannot be found is reported against
    // the including file. The shared pointer also keeps the template alive while its description
    // is read below.
    std::shared_ptr<const ObjectTemplate> included = ObjectTemplate::Resolve(id, context);
    if (std::unique_ptr<SceneObject> tree = TakeCheckedForInclusion(*included)) {
        LoadContext::IncludeScope scope(context, included->Source());
        // A tree taken ready-made skipped the count in BuildObject, so its objects are added here
        // in one go; otherwise the limit would depend on which templates had been built already.
        CountObjects(TreeSize(*tree), context);
        return tree;
    }
    LoadContext::IncludeScope scope(context, included->Source());
    return BuildObject(included->Description(), context);
}

// The registered type a component's (or an override's) "type" names.
const TypeInfo& ComponentType(const Json& description, const std::string& what, LoadContext& context)
{
    auto typeName = JsonMemberText(description, "type");
    if (!typeName) {
        context.Fail(what + " needs a \"type\"");
    }
    const TypeInfo* type = TypeRegistry::Find(*typeName);
    if (!type) {
        context.Fail("unknown component type \"" + *typeName + "\"");
    }
    return *type;
}

// "overrides": [ { "object": path, "type": T, <field>: <value>, ... } ]: sets
// the named fields of the component of type T on the object at `path` inside
// an included tree ("" or no "object": its root); the fields left out keep
// the included template's values. Read in the including file's terms, like
// every other member of its description: messages name that file, and a
// reference is a path from that file's root.
void ApplyOverrides(SceneObject& included, const Json& overrides, LoadContext& context)
{
    if (!overrides.is_array()) {
        context.Fail("expected a list of overrides, found " + JsonKind(overrides));
    }
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        LoadContext::Scope item(context, std::to_string(i));
        const Json& entry = overrides[i];
        if (!entry.is_object()) {
            context.Fail("expected an override, found " + JsonKind(entry));
        }
        const TypeInfo* type = &ComponentType(entry, "an override", context);
        std::string path;
        if (entry.contains("object")) {
            LoadContext::Scope scope(context, "object");
            FieldCodec<std::string>::Read(path, entry["object"], context);
        }
        // An empty path gives the included root itself, and \"Face/Icon\" goes down two levels by
        // name.
        SceneObject* target = included.Find(path);
        if (!target) {
            context.Fail("the included template has no object at \"" + path + "\"");
        }
        Behaviour* component = nullptr;
        // The loop goes on after a match, since only a full pass shows whether a second component
        // of the type makes the override ambiguous.
        for (auto& candidate : target->Components()) {
            // Types are compared by registry entry, so a component of a type derived from the
            // named one does not match.
            if (candidate->Type() != type) {
                continue;
            }
            if (component) {
                context.Fail("the object at \"" + path + "\" has more than one " + type->Name() +
                             ": an override cannot tell which one it means");
            }
            component = candidate.get();
        }
        if (!component) {
            context.Fail("the object at \"" + path + "\" has no " + type->Name());
        }
        type->ReadSomeFields(*component, entry, context, {"object"});
        // This component already had OnFieldsRead when the included tree was built. It runs again
        // so that whatever it derives from its fields follows the new values, which means an
        // implementation must bear being called more than once.
        component->OnFieldsRead();
    }
}

std::unique_ptr<SceneObject> BuildObject(const Json& description, LoadContext& context)
{
    if (!description.is_object()) {
        context.Fail("expected an object description, found " + JsonKind(description));
    }
    std::unique_ptr<SceneObject> object;
    if (auto id = JsonMemberText(description, "template")) {
        LoadContext::Scope scope(context, "template");
        // The included tree's root becomes this object itself, not a child of it, so the name,
        // placement and active flag read below replace the included root's own.
        object = BuildIncluded(*id, context);
        if (description.contains("components")) {
            context.Fail("an included template takes no components of its own");
        }
    } else if (description.contains("overrides")) {
        LoadContext::Scope scope(context, "overrides");
        context.Fail("overrides change an included template's components, and this object includes none");
    } else {
        // Counted before it is allocated, so a tree over the limit stops without making one object
        // more.
        CountObjects(1, context);
        object = std::make_unique<SceneObject>();
    }
    // Must come before the children are read: the first object noted in a file becomes its root,
    // and a child noted earlier would take that place.
    context.NoteObject(object.get());
    // Walks the members present instead of asking for the known ones, so a misspelt member reaches
    // the failure at the end and is not silently ignored.
    for (auto& [key, value] : description.items()) {
        LoadContext::Scope scope(context, key);
        if (key == "template" || key == "overrides") {
            continue;
        } else if (key == "name") {
            std::string name;
            FieldCodec<std::string>::Read(name, value, context);
            object->SetName(std::move(name));
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Read(active, value, context);
            object->SetActive(active);
        } else if (key == "position") {
            FieldCodec<Vec3>::Read(object->Local().position, value, context);
        } else if (key == "scale") {
            FieldCodec<Vec3>::Read(object->Local().scale, value, context);
        } else if (key == "rotation") {
            object->Local().rotation = ReadNumber(value, context);
        } else if (key == "components") {
            if (!value.is_array()) {
                context.Fail("expected a list of components");
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                LoadContext::Scope item(context, std::to_string(i));
                const Json& component = value[i];
                const TypeInfo* type = &ComponentType(component, "a component", context);
                std::unique_ptr<Behaviour> made = type->Make();
                // Fields are read and OnFieldsRead has run before the component is attached, so at
                // that point it has no owner yet and cannot reach its object or siblings.
                type->ReadFields(*made, component, context);
                made->OnFieldsRead();
                object->AttachComponent(std::move(made), type);
            }
        } else if (key == "children") {
            if (!value.is_array()) {
                context.Fail("expected a list of children");
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                LoadContext::Scope item(context, std::to_string(i));
                object->AddChild(BuildObject(value[i], context));
            }
        } else {
            context.Fail("unknown member \"" + key + "\" of an object");
        }
    }
    // After the extra children, which an override may name too.
    auto overrides = description.find("overrides");
    // Searched for again here because the member loop skips it, whatever its position in the
    // description.
    if (overrides != description.end()) {
        LoadContext::Scope scope(context, "overrides");
        ApplyOverrides(*object, *overrides, context);
    }
    return object;
}
}  // namespace

ObjectTemplate::ObjectTemplate(Json description, std::string source)
    : description(std::make_unique<const Json>(std::move(description))), source(std::move(source))
{
}

// Defined here, where Json is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete the document.
ObjectTemplate::~ObjectTemplate() = default;

std::shared_ptr<const ObjectTemplate> ObjectTemplate::FromJson(Json description, std::string source)
{
    // Uses new because the constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<const ObjectTemplate> made(new ObjectTemplate(std::move(description), std::move(source)));
    // A description with a fault throws out of this build, so the caller receives either a
    // template that was built once in full or none.
    made->checked = made->Build(true);
    return made;
}

std::shared_ptr<const ObjectTemplate> ObjectTemplate::FromText(const std::string& text, std::string source)
{
    std::string error;
    auto parsed = JsonParse(text, &error);
    if (!parsed) {
        LoadContext::FailAt(source, "", "not valid JSON: " + error);
    }
    return FromJson(std::move(*parsed), std::move(source));
}

// With checkingAlone the result is the trial tree and the two flags about it are recorded.
// Otherwise the caller owns a tree in which whole-tree references count this template's root as
// the top.
std::unique_ptr<SceneObject> ObjectTemplate::Build(bool checkingAlone) const
{
    if (!checkingAlone && checked) {
        // The kept tree leaves the template even when it is incomplete: it is then destroyed at
        // the end of this block and a full build follows.
        std::unique_ptr<SceneObject> tree = std::move(checked);
        if (checkedComplete) {
            return tree;
        }
    }
    LoadContext context(source);
    context.SetCheckingAlone(checkingAlone);
    std::unique_ptr<SceneObject> root = BuildObject(*description, context);
    context.SetRoot(root.get());
    // Deferred resolvers need the root set and hold for this context only, so they run before it
    // goes out of scope.
    context.RunDeferred();
    if (checkingAlone) {
        checkedComplete = !context.HasUnresolvedReferences();
        checkedSelfContained = !context.HasWholeTreeReferences();
    }
    return root;
}

// Gives up the kept tree at most once; a second inclusion of the same template gets null and is
// built from the description. A tree with whole-tree references is refused, because those must
// point into the including tree. It sits outside the unnamed namespace so that it is the friend
// the header names.
std::unique_ptr<SceneObject> TakeCheckedForInclusion(const ObjectTemplate& included)
{
    if (included.checked && included.checkedSelfContained) {
        return std::move(included.checked);
    }
    return nullptr;
}

// Answers from the description without building a tree; a missing or non-boolean member counts as
// active.
bool ObjectTemplate::Active() const
{
    auto found = description->find("active");
    return found == description->end() || !found->is_boolean() || found->get<bool>();
}

// Returns the previous resolver so that a caller can put it back. An empty one makes every lookup
// by id give null.
ObjectTemplate::Resolver ObjectTemplate::SetResolver(Resolver resolver)
{
    Resolver previous = std::move(TheResolver());
    TheResolver() = std::move(resolver);
    return previous;
}

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Resolve(const std::string& id)
{
    return TheResolver() ? TheResolver()(id) : nullptr;
}

std::shared_ptr<const ObjectTemplate> ObjectTemplate::Resolve(const std::string& id, LoadContext& context)
{
    std::shared_ptr<const ObjectTemplate> found;
    // Turns a load failure inside the other template into one at the place that names it, with the
    // inner message kept, so nested failures read as a chain. Exceptions that are not LoadError
    // pass through unchanged.
    try {
        found = Resolve(id);
    } catch (const LoadError& error) {
        context.Fail("the template \"" + id + "\" cannot be read: " + error.what());
    }
    if (!found) {
        context.Fail("no template with the id \"" + id + "\"");
    }
    return found;
}

// The detached tree is handed to the current engine, so the returned pointer does not own the
// copy.
SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent, bool keepWorldPlacement)
{
    return Engine::Current().Adopt(objectTemplate.Build(), parent, keepWorldPlacement);
}

}  // namespace Platform
