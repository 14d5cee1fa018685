// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/GroupOpacity.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

// Holds a group's opacity and input switches, and asks for a frame when the opacity changes or
// interactable is set. The alpha value is registered both as a field and as a property; the
// property goes through SetAlpha, so a write there also requests the frame.
void GroupOpacity::Describe(FieldList<GroupOpacity>& fields)
{
    fields.Field("alpha", &GroupOpacity::alpha)
        .Field("interactable", &GroupOpacity::interactable)
        .Field("touchable", &GroupOpacity::touchable)
        .Field("ignoreParentGroups", &GroupOpacity::ignoreParentGroups)
        .Property("alpha", &GroupOpacity::Alpha, &GroupOpacity::SetAlpha);
}

void GroupOpacity::Redraw()
{
    if (Owner().IsLive()) {
        GetEngine().RequestFrame();
    }
}

void GroupOpacity::SetAlpha(float value)
{
    // Setting the same value again, as a finished animation might, requests no further frame.
    if (alpha == value) {
        return;
    }
    alpha = value;
    Redraw();
}

void GroupOpacity::SetInteractable(bool value)
{
    interactable = value;
    Redraw();
}

void GroupOpacity::SetTouchable(bool value) { touchable = value; }

}  // namespace Platform

STORY_COMPONENT(Platform::GroupOpacity, "GroupOpacity")
