// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/CallOnClick.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Button.h"

namespace Platform {

// While enabled, listens to the Button on the same object and, on a click, offers the named
// operation to the target's components in order until one accepts it. The listener id kept when
// enabling is what disabling removes.
void CallOnClick::Describe(FieldList<CallOnClick>& fields)
{
    fields.Field("target", &CallOnClick::target)
        .Field("operation", &CallOnClick::operation)
        .Field("argument", &CallOnClick::argument);
}

void CallOnClick::OnEnabled()
{
    if (auto* button = Owner().GetComponent<Button>()) {
        listener = button->onClick.Bind(this, &CallOnClick::Call);
    }
}

void CallOnClick::OnDisabled()
{
    // Looked up afresh, since no pointer to the button is kept from enabling.
    if (auto* button = Owner().GetComponent<Button>()) {
        button->onClick.RemoveListener(listener);
    }
    listener = 0;
}

void CallOnClick::Call()
{
    if (SceneObject* object = target.Get()) {
        for (auto& component : object->Components()) {
            if (InvokeOperation(*component, operation, argument)) {
                return;
            }
        }
    }
    // Reached both when the target is gone and when no component accepted.
    Log::Error("No component of " + (target ? target->Path() : std::string("a missing object")) + " has the operation " + operation);
}

}  // namespace Platform

STORY_COMPONENT(Platform::CallOnClick, "CallOnClick")
