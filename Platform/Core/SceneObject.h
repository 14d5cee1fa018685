// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Engine;
class TypeInfo;

// Placement relative to the parent: translation, uniform-per-axis scale
// and a rotation about the view axis in degrees.
struct Transform {
    Vec3 position;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    float rotation = 0.0f;
};

// A node of the scene: a name, an active flag, ordered children and
// components. It owns its children and components; its parent pointer is
// non-owning. Make objects through Engine (CreateObject, templates);
// destroy them with Engine::Destroy, which takes effect at the end of the frame.
class SceneObject final : public Handled {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // Active flags: free in a pool exactly when not active in the hierarchy.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    // Marked, the object is counted by its engine each time it leaves the
    // active hierarchy (pools watch their copies so as not to search them all).
    void SetWatchDeactivation(bool value) { watchDeactivation = value; }

    // Whether the object belongs to a running engine's scene.
    bool IsLive() const { return engine != nullptr; }
    Engine& GetEngine() const { return *engine; }
    bool IsDestroyRequested() const { return destroyRequested; }

    SceneObject* Parent() const { return parent; }
    // Moves the object under `newParent` (null: a root of the scene) as its
    // last child; with keepWorldPlacement its world placement stays the same.
    void SetParent(SceneObject* newParent, bool keepWorldPlacement = true);
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    SceneObject* Child(std::size_t index) const { return children.at(index).get(); }
    SceneObject* FindChild(const std::string& childName) const;
    // A descendant by a "/"-separated path of names; "" or "." is this object.
    SceneObject* Find(const std::string& path) const;
    // Names from the root down, separated by "/".
    std::string Path() const;
    bool IsDescendantOf(const SceneObject& other) const;

    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // The placement can be written through Local(): that marks the layout.
    Transform& Local()
    {
        MarkLayoutChanged();
        return local;
    }
    const Transform& Local() const { return local; }
    void SetLocalPosition(Vec3 position) { Local().position = position; }
    void SetLocalScale(Vec3 scale) { Local().scale = scale; }
    // The placement as the layout pass writes it: no mark.
    Transform& PlacementForLayout() { return local; }

    // Layout marks: the layout places again only the objects marked since its
    // last pass, with everything under them; an object's ancestors learn that
    // something below them changed. Writing the placement, activation,
    // re-parenting, reordering and components enabled or disabled mark the
    // object (and its parent, whose children changed); the interface marks
    // its own changes (rectangles, texts, layout settings).
    void MarkLayoutChanged();
    bool LayoutChanged() const { return layoutChanged; }
    bool LayoutChangedBelow() const { return layoutChangedBelow; }
    // Once the layout pass has placed the object; `below`: something under it still waits.
    void ClearLayoutMarks(bool below)
    {
        layoutChanged = false;
        layoutChangedBelow = below;
    }
    Transform World() const;
    void SetWorld(const Transform& world);

    // Components, in the order added.
    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        AttachComponent(std::move(component), nullptr);
        return raw;
    }
    Behaviour* AddComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Behaviour>>& Components() const { return components; }

    // The components of kind T, in order: each object casts its components
    // once per kind it is asked for and keeps the answer until a component
    // is added, so that per-frame walks need no dynamic_cast.
    template <class T>
    T* GetComponent() const
    {
        const auto& matches = OfKind<T>();
        return matches.empty() ? nullptr : static_cast<T*>(matches.front().kind);
    }
    // The first component of kind T that is enabled.
    template <class T>
    T* EnabledComponent() const
    {
        for (const KindMatch& match : OfKind<T>()) {
            if (match.component->Enabled()) {
                return static_cast<T*>(match.kind);
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (const KindMatch& match : OfKind<T>()) {
            result.push_back(static_cast<T*>(match.kind));
        }
        return result;
    }
    // Calls visit(T&, Behaviour&) for each component of kind T, in order, without copying a list.
    template <class T, class F>
    void ForEachComponent(F&& visit) const
    {
        for (const KindMatch& match : OfKind<T>()) {
            visit(*static_cast<T*>(match.kind), *match.component);
        }
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy && IsLive()) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (auto& child : children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        CollectInChildren(result, includeInactive);
        return result;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const
    {
        for (const SceneObject* at = this; at; at = at->parent) {
            if (T* found = at->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    // Detached trees (templates being copied) are built with these.
    SceneObject* AddChild(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
    void AttachComponent(std::unique_ptr<Behaviour> component, const TypeInfo* type);

private:
    friend class Engine;

    template <class T>
    void CollectInChildren(std::vector<T*>& result, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy && IsLive()) {
            return;
        }
        for (const KindMatch& match : OfKind<T>()) {
            result.push_back(static_cast<T*>(match.kind));
        }
        for (auto& child : children) {
            child->CollectInChildren(result, includeInactive);
        }
    }
    void RecomputeActiveQuietly();
    // The object, and its parent (whose children changed).
    void MarkLayoutWithParent();

    // A component of some kind: the component and its address as that kind.
    struct KindMatch {
        Behaviour* component;
        void* kind;
    };
    struct KindEntry {
        bool known = false;
        std::vector<KindMatch> matches;
    };
    static std::size_t NewKindSlot();
    template <class T>
    const std::vector<KindMatch>& OfKind() const
    {
        static const std::size_t slot = NewKindSlot();
        if (slot >= kinds.size()) {
            kinds.resize(slot + 1);
        }
        KindEntry& entry = kinds[slot];
        if (!entry.known) {
            entry.known = true;
            for (auto& component : components) {
                if (T* match = dynamic_cast<T*>(component.get())) {
                    entry.matches.push_back({component.get(), static_cast<void*>(match)});
                }
            }
        }
        return entry.matches;
    }

    std::string name;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyRequested = false;
    bool watchDeactivation = false;
    bool layoutChanged = true;
    bool layoutChangedBelow = true;
    Engine* engine = nullptr;
    SceneObject* parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Behaviour>> components;
    mutable std::vector<KindEntry> kinds;
    Transform local;
};

}  // namespace Platform
