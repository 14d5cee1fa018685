// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Core/Behaviour.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"

#include <stdexcept>

namespace Platform {

// Connects a component to the engine its owner runs in. Asking for that engine outside a live
// scene throws, while switching or stopping there just leaves the engine out.
Behaviour::~Behaviour() = default;

Engine& Behaviour::GetEngine() const
{
    if (!owner || !owner->IsLive()) {
        throw std::logic_error("This component is not part of a running scene");
    }
    return owner->GetEngine();
}

void Behaviour::SetEnabled(bool value)
{
    if (enabled == value) {
        return;
    }
    // Stored before the refresh, which is handed this component and can read the new value.
    enabled = value;
    if (owner && owner->IsLive()) {
        owner->GetEngine().RefreshComponent(*this);
    }
}

// Outside a live scene GetEngine throws and the task is destroyed without running.
FrameTaskId Behaviour::StartTask(std::unique_ptr<FrameTask> task) { return GetEngine().StartTask(*this, std::move(task)); }

void Behaviour::StopTask(FrameTaskId id)
{
    if (owner && owner->IsLive()) {
        owner->GetEngine().StopTask(id);
    }
}

void Behaviour::StopAllTasks()
{
    if (owner && owner->IsLive()) {
        owner->GetEngine().StopTasksOf(*this);
    }
}

}  // namespace Platform
