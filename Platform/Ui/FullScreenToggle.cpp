// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/FullScreenToggle.h"

#include "Platform/Core/Application.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Toggle.h"

namespace Platform {

// Ties the Toggle on the same object to the application's full-screen state in both directions:
// creation adds a listener that applies a change, and each enabling copies the current state back.
void FullScreenToggle::OnCreated()
{
    if (auto* toggle = Owner().GetComponent<Toggle>()) {
        // The listener keeps a Ref and asks it at each call, so it does not rely on a raw pointer
        // staying valid.
        Ref<Toggle> self = toggle;
        toggle->onValueChanged.AddListener([self](bool on) {
            Application::SetFullScreen(on);
            // A window that could not change shows what it is.
            if (Toggle* shown = self.Get(); shown && Application::IsFullScreen() != on) {
                shown->SetIsOnWithoutNotify(Application::IsFullScreen());
            }
        });
    }
}

void FullScreenToggle::OnEnabled()
{
    if (auto* toggle = Owner().GetComponent<Toggle>()) {
        toggle->SetIsOnWithoutNotify(Application::IsFullScreen());
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::FullScreenToggle, "FullScreenToggle")
