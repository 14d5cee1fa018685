// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FrameTask.h"
#include "Platform/Core/Handle.h"

#include <memory>

namespace Platform {

class Engine;
class SceneObject;
class TypeInfo;

enum class LayoutPhase { Measure, Arrange };

// A component of a scene object with the engine's life-cycle moments.
// Engine.h tells the order in which the moments fire. Every moment is
// guarded: an error raised inside one ends that moment for this component
// only; the engine logs it and the rest of the scene carries on.
class Behaviour : public Handled {
public:
    ~Behaviour() override;

    SceneObject& Owner() const { return *owner; }
    Engine& GetEngine() const;

    // The component's own switch; it is live only while also active in the hierarchy.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return enabledState; }

    // Runs `task` on this behaviour: advanced at once, then across frames.
    // It stops when the behaviour is disabled, its object deactivated or destroyed.
    FrameTaskId StartTask(std::unique_ptr<FrameTask> task);
    void StopTask(FrameTaskId id);
    void StopAllTasks();

    // The registered type of this component (set when made by name or by
    // a registered type's factory); null for unregistered types.
    const TypeInfo* Type() const { return type; }

    // Called by the loader once every field of a description has been read,
    // before the component joins a scene: for values that depend on one
    // another whatever their order in the file.
    virtual void OnFieldsRead() {}

protected:
    Behaviour() = default;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    // The defaults note that the component has no such per-frame work, and
    // the engine stops calling it; an override never calls them.
    virtual void OnFrame() { framesUnused = true; }
    virtual void OnAfterFrame() { afterFramesUnused = true; }
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnRectSizeChanged() {}
    virtual void OnLayoutRebuild(LayoutPhase) {}
    virtual void OnAppPaused(bool /*paused*/) {}
    virtual void OnAppQuit() {}

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* owner = nullptr;
    const TypeInfo* type = nullptr;
    bool enabled = true;
    bool created = false;       // OnCreated has run
    bool enabledState = false;  // between OnEnabled and OnDisabled
    bool firstFrameDone = false;
    bool firstFramePending = false;
    bool destroyed = false;     // OnDestroyed has run
    bool framesUnused = false;       // OnFrame is the default
    bool afterFramesUnused = false;  // OnAfterFrame is the default
};

}  // namespace Platform
