// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scripts/Commons/InertialScrollView.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"
#include "Platform/Ui/PointerEvent.h"

#include <algorithm>

// Replaces the scroll velocity during a drag with one measured from how far the content moved in
// the frame. The drag handlers record whether a drag runs and whether it is a touch; OnAfterFrame
// reads both and compares positions. Each override calls the base first.
void InertialScrollView::Describe(Platform::FieldList<InertialScrollView>& fields) { fields.Inherit<Platform::ScrollView>(); }

Platform::Vec2 InertialScrollView::ContentPosition() const
{
    Platform::LayoutRect* content = Content();
    return content ? content->AnchoredPosition() : Platform::Vec2{};
}

void InertialScrollView::OnBeginDrag(const Platform::PointerEvent& event)
{
    ScrollView::OnBeginDrag(event);
    _isDragging = true;
    // Pointer id -1 is the one taken as not a touch; it gets the smoothed velocity.
    _draggingByTouch = event.pointerId != -1;
}

void InertialScrollView::OnEndDrag(const Platform::PointerEvent& event)
{
    ScrollView::OnEndDrag(event);
    _isDragging = false;
}

void InertialScrollView::OnDisabled()
{
    ScrollView::OnDisabled();
    _isDragging = false;
}

void InertialScrollView::OnDestroyed()
{
    ScrollView::OnDestroyed();
    StopAllTasks();
}

void InertialScrollView::OnLayoutRebuild(Platform::LayoutPhase phase)
{
    ScrollView::OnLayoutRebuild(phase);
    // Takes the arranged position as the new baseline, so a move made by layout is not measured as
    // drag speed.
    if (phase == Platform::LayoutPhase::Arrange) {
        _prevPosition = ContentPosition();
    }
}

void InertialScrollView::OnAfterFrame()
{
    ScrollView::OnAfterFrame();
    float dt = static_cast<float>(GetEngine().Time().unscaledDeltaTime);
    Platform::Vec2 position = ContentPosition();
    // A frame of zero length would divide by zero below.
    if (dt > 0.0f && _isDragging && Inertia()) {
        Platform::Vec2 measured{(position.x - _prevPosition.x) / dt, (position.y - _prevPosition.y) / dt};
        if (_draggingByTouch) {
            SetVelocity(measured);
        } else {
            Platform::Vec2 old = Velocity();
            // The share of the new speed grows with frame time: about 0.17 at 1/60 s, and all of
            // it from 0.1 s on.
            float t = std::clamp(dt * 10.0f, 0.0f, 1.0f);
            SetVelocity({old.x + (measured.x - old.x) * t, old.y + (measured.y - old.y) * t});
        }
    }
    // Updated outside drags too, so a drag's first measurement covers one frame only.
    _prevPosition = position;
}

STORY_COMPONENT(InertialScrollView, "InertialScrollView")
