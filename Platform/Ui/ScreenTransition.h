// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Animation/AnimationController.h"
#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"
#include "Platform/Core/SceneObject.h"

#include <string>

namespace Platform {

// How a screen of a ScreenStack opens and closes: the stack shows `panel`
// (when the screen keeps its content in a child) and sets the animator's
// open trigger; to close it sets the close trigger, and the closing clip's
// last event calls this component's Disable(), which tells the stack that
// the screen may go. For `holdSeconds` after it opens, the stack keeps the
// touches off, so that a quick second tap does not land on the new screen.
class ScreenTransition : public Behaviour {
public:
    static void Describe(FieldList<ScreenTransition>& fields);

    void Open();
    void Close();
    // Run by the end of the closing animation.
    void Disable();
    // After Open(), until the close starts: hides the panel.
    void Hide();
    float HoldSeconds() const { return holdSeconds; }

private:
    Ref<AnimationController> animator;
    Ref<SceneObject> panel;
    std::string openTrigger = "Enable";
    std::string closeTrigger = "Disable";
    float holdSeconds = 0.4f;
};

}  // namespace Platform
