// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

#include <string>

namespace Platform {

class SceneObject;

// Calls a registered operation (such as a panel's "Show") of the first
// component of `target` that has it, when the button on the same object is
// clicked: a screen opened by a button with no code of its own.
class CallOnClick : public Behaviour {
public:
    static void Describe(FieldList<CallOnClick>& fields);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Call();

    Ref<SceneObject> target;
    std::string operation;
    std::string argument;
    int listener = 0;
};

}  // namespace Platform
