// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/SceneObject.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {
// Keeps a tree in which parents own their children and objects own their components, with
// placement stored relative to the parent. A detached tree updates its own active flags, while a
// live one hands activation, creation and adoption to the engine, whose root list owns the objects
// without a parent. Moves and reorderings mark the layout on the way up, so that a changed part
// can be found from the top.
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Turns about the z axis, counterclockwise with y up: (1, 0, 5) by 90 degrees gives (0, 1, 5), up
// to rounding. Zero degrees returns the input exactly.
Vec3 Rotate(Vec3 v, float degrees)
{
    if (degrees == 0.0f) {
        return v;
    }
    float c = std::cos(degrees * kDegreesToRadians);
    float s = std::sin(degrees * kDegreesToRadians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A parent scaled to zero has no inverse; giving 0 keeps infinities and NaN out of the local
// placement.
float SafeInverse(float value) { return value == 0.0f ? 0.0f : 1.0f / value; }
}  // namespace

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}

std::size_t SceneObject::NewKindSlot()
{
    static std::size_t slots = 0;
    return slots++;
}

SceneObject::~SceneObject()
{
    // Components go before the children they may point at.
    kinds.clear();
    components.clear();
    children.clear();
}

void SceneObject::MarkLayoutChanged()
{
    layoutChanged = true;
    // The climb stops at the first ancestor already marked, which relies on everything above a
    // marked object being marked too. Code that clears these flags must keep that true, or later
    // changes will not reach the root.
    for (SceneObject* at = parent; at && !at->layoutChangedBelow; at = at->parent) {
        at->layoutChangedBelow = true;
    }
}

void SceneObject::MarkLayoutWithParent()
{
    MarkLayoutChanged();
    if (parent) {
        parent->MarkLayoutChanged();
    }
}

void SceneObject::SetActive(bool value)
{
    if (activeSelf == value) {
        return;
    }
    activeSelf = value;
    MarkLayoutWithParent();
    if (IsLive()) {
        engine->RefreshActivation(*this);
    } else {
        RecomputeActiveQuietly();
    }
}

// Each parent is settled before its children, which read its activeInHierarchy. Only a change from
// active to inactive on a watched object adds to the engine's count.
void SceneObject::RecomputeActiveQuietly()
{
    bool was = activeInHierarchy;
    activeInHierarchy = activeSelf && (parent == nullptr || parent->activeInHierarchy);
    if (was && !activeInHierarchy && watchDeactivation && engine) {
        ++engine->watchedDeactivations;
    }
    for (auto& child : children) {
        child->RecomputeActiveQuietly();
    }
}

bool SceneObject::IsDescendantOf(const SceneObject& other) const
{
    for (const SceneObject* at = parent; at; at = at->parent) {
        if (at == &other) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPlacement)
{
    // Checked before anything is changed: a cycle would cut the subtree off from its owner and
    // make every walk up the parents endless.
    if (newParent == this || (newParent && newParent->IsDescendantOf(*this))) {
        throw std::invalid_argument("An object cannot become a child of itself or of its descendants: " + Path());
    }
    if (newParent == parent && newParent) {
        SetAsLastSibling();
        return;
    }
    if (!IsLive() && parent == nullptr) {
        throw std::logic_error("A detached root has no owner to move it from; use AddChild: " + name);
    }
    if (newParent && newParent->IsLive() != IsLive()) {
        throw std::logic_error("Objects move between a live scene and a detached tree only through Engine::Adopt: " + name);
    }
    // Read while the old parent is still linked, since the world placement is worked out through
    // it.
    Transform world = World();
    if (parent) {
        parent->MarkLayoutChanged();
    }

    std::vector<std::unique_ptr<SceneObject>>& from = parent ? parent->children : engine->roots;
    auto found = std::find_if(from.begin(), from.end(), [this](auto& item) { return item.get() == this; });
    // Ownership is taken out before the slot is erased; erasing it first would destroy this object
    // in the middle of its own method.
    std::unique_ptr<SceneObject> self = std::move(*found);
    from.erase(found);

    parent = newParent;
    std::vector<std::unique_ptr<SceneObject>>& to = newParent ? newParent->children : engine->roots;
    to.push_back(std::move(self));
    MarkLayoutWithParent();
    if (engine) {
        engine->NoteLiveChange();
    }

    // Needs the new parent already in place, because SetWorld converts into that parent's terms.
    // Without keepWorldPlacement the local values stay and the object may jump.
    if (keepWorldPlacement) {
        SetWorld(world);
    }
    if (IsLive()) {
        engine->RefreshActivation(*this);
    } else {
        RecomputeActiveQuietly();
    }
}

// Looks at direct children only and returns the first match; a child already waiting to be
// destroyed is passed over, so a replacement of the same name is found.
SceneObject* SceneObject::FindChild(const std::string& childName) const
{
    for (auto& child : children) {
        if (child->name == childName && !child->destroyRequested) {
            return child.get();
        }
    }
    return nullptr;
}

SceneObject* SceneObject::Find(const std::string& path) const
{
    const SceneObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        // Empty parts and \".\" stay where they are, so \"A//B\" equals \"A/B\" and \"\" gives
        // this object. Going \"..\" above a root gives null, which ends the walk.
        if (!part.empty() && part != ".") {
            at = part == ".." ? at->parent : at->FindChild(part);
        }
        start = end + 1;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const
{
    std::string result = name;
    for (const SceneObject* at = parent; at; at = at->parent) {
        result = at->name + "/" + result;
    }
    return result;
}

std::size_t SceneObject::SiblingIndex() const
{
    // A detached root has no siblings; its own children stand in as a list it cannot be in, so the
    // result is 0.
    const auto& siblings = parent ? parent->children : (engine ? engine->roots : children);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index)
{
    if (!parent && !engine) {
        return;
    }
    auto& siblings = parent ? parent->children : engine->roots;
    std::size_t current = SiblingIndex();
    // The list holds at least this object, so size - 1 cannot wrap, and an index too large means
    // the last place.
    index = std::min(index, siblings.size() - 1);
    if (current == index) {
        return;
    }
    // One pass over the siblings between the two places.
    auto at = [&siblings](std::size_t place) { return siblings.begin() + static_cast<std::ptrdiff_t>(place); };
    // The others keep their order. In A B C D, moving A to 2 gives B C A D, and moving D to 1
    // gives A D B C.
    if (current < index) {
        std::rotate(at(current), at(current + 1), at(index + 1));
    } else {
        std::rotate(at(index), at(current), at(current + 1));
    }
    if (parent) {
        parent->MarkLayoutChanged();
    }
    if (engine) {
        engine->NoteLiveChange();
    }
}

void SceneObject::SetAsLastSibling()
{
    if (!parent && !engine) {
        return;
    }
    auto& siblings = parent ? parent->children : engine->roots;
    SetSiblingIndex(siblings.size() - 1);
}

Transform SceneObject::World() const
{
    if (!parent) {
        return local;
    }
    Transform up = parent->World();
    Vec3 scaled{local.position.x * up.scale.x, local.position.y * up.scale.y, local.position.z * up.scale.z};
    Transform world;
    // The parent's scale applies before its rotation: local (1, 0, 0) under a parent at (10, 0,
    // 0), scaled by 2 and turned 90 degrees, lands at (10, 2, 0).
    world.position = up.position + Rotate(scaled, up.rotation);
    world.scale = {up.scale.x * local.scale.x, up.scale.y * local.scale.y, up.scale.z * local.scale.z};
    world.rotation = up.rotation + local.rotation;
    return world;
}

void SceneObject::SetWorld(const Transform& world)
{
    if (!parent) {
        local = world;
        return;
    }
    Transform up = parent->World();
    // Undoes World in reverse order, rotation first and then scale: (10, 2, 0) under that same
    // parent becomes (0, 2, 0), then (2, 0, 0), then (1, 0, 0).
    Vec3 offset = Rotate(world.position - up.position, -up.rotation);
    local.position = {offset.x * SafeInverse(up.scale.x), offset.y * SafeInverse(up.scale.y), offset.z * SafeInverse(up.scale.z)};
    local.scale = {world.scale.x * SafeInverse(up.scale.x), world.scale.y * SafeInverse(up.scale.y),
                   world.scale.z * SafeInverse(up.scale.z)};
    local.rotation = world.rotation - up.rotation;
}

Behaviour* SceneObject::AddComponent(const TypeInfo& type)
{
    std::unique_ptr<Behaviour> component = type.Make();
    Behaviour* raw = component.get();
    AttachComponent(std::move(component), &type);
    return raw;
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child)
{
    if (IsLive()) {
        return engine->Adopt(std::move(child), this, false);
    }
    child->parent = this;
    children.push_back(std::move(child));
    // Only after the parent is set can the child's subtree take its active state from it.
    children.back()->RecomputeActiveQuietly();
    children.back()->MarkLayoutWithParent();
    return children.back().get();
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child)
{
    // Only detached trees hand a child back this way; the caller then owns it, and null means it
    // was not a direct child.
    if (IsLive()) {
        throw std::logic_error("Live objects leave the scene through Engine::Destroy: " + child.Path());
    }
    auto found = std::find_if(children.begin(), children.end(), [&](auto& item) { return item.get() == &child; });
    if (found == children.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> result = std::move(*found);
    children.erase(found);
    MarkLayoutChanged();
    result->parent = nullptr;
    result->RecomputeActiveQuietly();
    return result;
}

void SceneObject::AttachComponent(std::unique_ptr<Behaviour> component, const TypeInfo* type)
{
    component->owner = this;
    // Applied to a reference to the object, typeid gives its dynamic type, so the lookup is for
    // the derived class and not for Behaviour.
    const Behaviour& probe = *component;
    component->type = type ? type : TypeRegistry::Find(std::type_index(typeid(probe)));
    Behaviour& added = *component;
    components.push_back(std::move(component));
    kinds.clear();
    // Comes last, so creation code finds the owner, the type and the component list already set.
    if (IsLive()) {
        engine->RunCreation(added);
    }
}

}  // namespace Platform
