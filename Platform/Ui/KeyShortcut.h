// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

// Marks the button on its object as its screen's default (Enter presses it
// while no focus ring is shown) and or cancel (Escape presses it: back, or
// a dialog's cancel). Only a button that a touch at its middle would reach
// answers, so a covered screen's buttons and a guarded screen's stay still.
class KeyShortcut : public Behaviour {
public:
    static void Describe(FieldList<KeyShortcut>& fields)
    {
        fields.Field("default", &KeyShortcut::isDefault).Field("cancel", &KeyShortcut::isCancel);
    }

    bool IsDefault() const { return isDefault; }
    // A dialog whose default answer depends on the question moves the mark.
    void SetDefault(bool value) { isDefault = value; }
    bool IsCancel() const { return isCancel; }

private:
    bool isDefault = false;
    bool isCancel = false;
};

}  // namespace Platform
