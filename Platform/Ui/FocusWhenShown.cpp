// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/FocusWhenShown.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Screen.h"
#include "Platform/Ui/Selectable.h"

namespace Platform {

// Moves the current screen's navigator to the Selectable on the same object at each enabling, and
// also gives it the screen's focus if it is a KeyboardTarget; without a screen or a Selectable
// nothing happens.
void FocusWhenShown::OnEnabled()
{
    Screen* screen = Screen::Current();
    auto* widget = Owner().GetComponent<Selectable>();
    if (!screen || !widget) {
        return;
    }
    screen->Navigator().FocusOn(widget);
    if (dynamic_cast<KeyboardTarget*>(widget)) {
        screen->SetFocus(widget);
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::FocusWhenShown, "FocusWhenShown")
