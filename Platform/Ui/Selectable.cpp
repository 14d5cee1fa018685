// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/Selectable.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/GroupOpacity.h"

namespace Platform {

// Keeps the switched-on and pressed state of a control and turns it into one of three tints.
// Presses and clicks are first checked with InteractableInHierarchy, then set `pressed` or go on
// to the virtual OnClick, where a derived control does its work. On enabling, the object makes
// itself the tint source of its graphic, and CurrentTint answers from the state of that moment.
void Selectable::Describe(FieldList<Selectable>& fields)
{
    fields.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic, Optional)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::Redraw()
{
    if (Owner().IsLive()) {
        GetEngine().RequestFrame();
    }
}

void Selectable::SetInteractable(bool value)
{
    interactable = value;
    // Drops a held press, so switching on again before the finger lifts does not bring back the
    // pressed colour.
    if (!interactable) {
        pressed = false;
    }
    Redraw();
}

bool Selectable::InteractableInHierarchy() const
{
    if (!interactable) {
        return false;
    }
    // The nearest group is asked first. A group that ignores its parents ends the climb only after
    // its own Interactable has passed; a disabled group neither blocks nor ends it.
    for (const SceneObject* at = &Owner(); at; at = at->Parent()) {
        for (GroupOpacity* group : at->GetComponents<GroupOpacity>()) {
            if (!group->Enabled()) {
                continue;
            }
            if (!group->Interactable()) {
                return false;
            }
            if (group->IgnoresParentGroups()) {
                return true;
            }
        }
    }
    return true;
}

Color Selectable::CurrentTint() const
{
    if (!InteractableInHierarchy()) {
        return disabledColor;
    }
    return pressed ? pressedColor : normalColor;
}

Graphic* Selectable::TargetGraphic() const { return targetGraphic.Get(); }

void Selectable::OnEnabled()
{
    if (!targetGraphic) {
        targetGraphic = Owner().GetComponent<Graphic>();
    }
    if (Graphic* graphic = targetGraphic.Get()) {
        graphic->SetTintSource(this);
    }
}

void Selectable::OnDisabled() { pressed = false; }

void Selectable::OnPointerDown(const PointerEvent&)
{
    if (InteractableInHierarchy()) {
        pressed = true;
        Redraw();
    }
}

void Selectable::OnPointerUp(const PointerEvent&)
{
    // Not checked for interactable: a press begun before a group above was switched off must still
    // end.
    if (pressed) {
        pressed = false;
        Redraw();
    }
}

void Selectable::Press()
{
    // OnClick gets a default event here, so a derived control cannot count on a real pointer
    // position.
    if (InteractableInHierarchy()) {
        OnClick(PointerEvent{});
    }
}

void Selectable::OnPointerClick(const PointerEvent& event)
{
    if (InteractableInHierarchy()) {
        OnClick(event);
    }
}

}  // namespace Platform
