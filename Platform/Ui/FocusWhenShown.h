// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

// Gives the widget on its object the focus whenever it is shown: a text
// field starts editing at once (a dialog's answer can be typed without a
// click first), and the focus ring moves on from it. Such a field answers
// its dialog: Escape there, once the field has had it, also presses the
// dialog's cancel button.
class FocusWhenShown : public Behaviour {
public:
    static void Describe(FieldList<FocusWhenShown>&) {}

protected:
    void OnEnabled() override;
};

}  // namespace Platform
