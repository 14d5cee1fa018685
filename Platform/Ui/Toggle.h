// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Handle.h"
#include "Platform/Ui/Selectable.h"
#include "Platform/Ui/ToggleGroup.h"
#include "Platform/Ui/UiEvent.h"

namespace Platform {

// A switch: a click flips it (inside a group, a click on the one that is on
// leaves it on unless the group allows all off). `onGraphic` shows while it
// is on and `offGraphic` while it is off. onValueChanged tells every change.
class Toggle : public Selectable {
public:
    static void Describe(FieldList<Toggle>& fields);

    bool IsOn() const { return isOn; }
    // Raises onValueChanged when the value changes; switching on switches the
    // others of the group off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    UiEvent<bool> onValueChanged;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnClick(const PointerEvent&) override;

private:
    void Apply(bool value, bool notify);
    void ShowState();

    bool isOn = false;
    Ref<ToggleGroup> group;
    Ref<Graphic> onGraphic;
    Ref<Graphic> offGraphic;
};

}  // namespace Platform
