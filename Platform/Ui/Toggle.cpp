// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/Toggle.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Graphic.h"
#include "Platform/Ui/ToggleGroup.h"

namespace Platform {

// Keeps an on/off state in step with two graphics and a group. Clicks and both setters lead to
// Apply, which stores the value, updates the graphics, lets the group switch the others off and
// only then tells the listeners. A toggle joins its group in OnEnabled, or in SetGroup when
// already enabled, and leaves it in OnDisabled.
void Toggle::Describe(FieldList<Toggle>& fields)
{
    fields.Inherit<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("group", &Toggle::group, Optional)
        .Field("onGraphic", &Toggle::onGraphic, Optional)
        .Field("offGraphic", &Toggle::offGraphic, Optional);
}

void Toggle::OnEnabled()
{
    Selectable::OnEnabled();
    if (ToggleGroup* joined = group.Get()) {
        joined->Join(*this);
        if (isOn) {
            joined->SwitchedOn(*this);
        }
    }
    ShowState();
}

void Toggle::OnDisabled()
{
    Selectable::OnDisabled();
    if (ToggleGroup* joined = group.Get()) {
        joined->Leave(*this);
    }
}

void Toggle::SetGroup(ToggleGroup* value)
{
    if (ToggleGroup* old = group.Get(); old && old != value) {
        old->Leave(*this);
    }
    group = value;
    // A toggle that is not enabled just stores the group and joins it in OnEnabled.
    if (value && IsActiveAndEnabled()) {
        value->Join(*this);
        if (isOn) {
            value->SwitchedOn(*this);
        }
    }
}

void Toggle::SetIsOn(bool value) { Apply(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

void Toggle::Apply(bool value, bool notify)
{
    if (value == isOn) {
        return;
    }
    // Stored before the group is told. SwitchedOn comes back into Apply for the others with false,
    // which doesn't call the group again; they raise their events even when `notify` is false
    // here.
    isOn = value;
    ShowState();
    Redraw();
    if (isOn) {
        if (ToggleGroup* joined = group.Get(); joined && IsActiveAndEnabled()) {
            joined->SwitchedOn(*this);
        }
    }
    if (notify) {
        onValueChanged.Invoke(isOn);
    }
}

void Toggle::ShowState()
{
    if (Graphic* on = onGraphic.Get()) {
        on->SetShown(isOn);
    }
    if (Graphic* off = offGraphic.Get()) {
        off->SetShown(!isOn);
    }
}

void Toggle::OnClick(const PointerEvent&)
{
    ToggleGroup* joined = group.Get();
    // Holds back clicks alone: SetIsOn(false) can still leave the group with none on.
    if (isOn && joined && !joined->AllowSwitchOff()) {
        return;
    }
    SetIsOn(!isOn);
}

}  // namespace Platform

STORY_COMPONENT(Platform::Toggle, "Toggle")
