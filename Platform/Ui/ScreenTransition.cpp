// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ScreenTransition.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/ScreenStack.h"

namespace Platform {

void ScreenTransition::Describe(FieldList<ScreenTransition>& fields)
{
    fields.Field("animator", &ScreenTransition::animator)
        .Field("panel", &ScreenTransition::panel, Optional)
        .Field("openTrigger", &ScreenTransition::openTrigger)
        .Field("closeTrigger", &ScreenTransition::closeTrigger)
        .Field("holdSeconds", &ScreenTransition::holdSeconds)
        .Operation("Disable", &ScreenTransition::Disable);
}

void ScreenTransition::Open()
{
    // The panel is woken before its trigger is set, and a screen without one goes straight to the
    // animator.
    if (panel) {
        panel->SetActive(true);
    }
    // A close trigger still waiting from an interrupted Close() would otherwise play the closing
    // clip over this opening.
    animator->ResetTrigger(closeTrigger);
    animator->SetTrigger(openTrigger);
}

void ScreenTransition::Close()
{
    animator->ResetTrigger(openTrigger);
    animator->SetTrigger(closeTrigger);
}

// Passes itself so that the stack can tell which screen ended; outside any stack, Of() throws.
void ScreenTransition::Disable() { ScreenStack::Of(Owner()).OnClosed(*this); }

void ScreenTransition::Hide()
{
    if (panel) {
        panel->SetActive(false);
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::ScreenTransition, "ScreenTransition")
