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

    Transform& Local() { return local; }
    const Transform& Local() const { return local; }
    void SetLocalPosition(Vec3 position) { local.position = position; }
    void SetLocalScale(Vec3 scale) { local.scale = scale; }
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

    template <class T>
    T* GetComponent() const
    {
        for (auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                result.push_back(match);
            }
        }
        return result;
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
        for (auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                result.push_back(match);
            }
        }
        for (auto& child : children) {
            child->CollectInChildren(result, includeInactive);
        }
    }
    void RecomputeActiveQuietly();

    std::string name;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyRequested = false;
    Engine* engine = nullptr;
    SceneObject* parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Behaviour>> components;
    Transform local;
};

}  // namespace Platform
