// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ActivateOnClick.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Button.h"

namespace Platform {

// Shows, hides or switches a target object when the Button on the same owner is clicked. The click
// listener is bound in OnEnabled and removed in OnDisabled.
void ActivateOnClick::Describe(FieldList<ActivateOnClick>& fields)
{
    fields.Field("target", &ActivateOnClick::target)
        .Field("action", &ActivateOnClick::action);
}

void ActivateOnClick::OnEnabled()
{
    auto* button = Owner().GetComponent<Button>();
    if (!button) {
        return;
    }
    listener = button->onClick.Bind(this, [this] {
        // Looked up at each click, so a target that is not there makes the click do nothing.
        SceneObject* shown = target.Get();
        if (!shown) {
            return;
        }
        // Switch inverts the target's own active flag; an action other than Show or Switch
        // deactivates it.
        bool active = action == ActivateAction::Show || (action == ActivateAction::Switch && !shown->ActiveSelf());
        shown->SetActive(active);
    });
}

void ActivateOnClick::OnDisabled()
{
    if (auto* button = Owner().GetComponent<Button>(); button && listener) {
        button->onClick.RemoveListener(listener);
    }
    // Cleared even without a button, so an old number is not used again.
    listener = 0;
}

}  // namespace Platform

STORY_COMPONENT(Platform::ActivateOnClick, "ActivateOnClick")
