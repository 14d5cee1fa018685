// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"

namespace Platform {

class SceneObject;

enum class ActivateAction { Show, Hide, Switch };

template <>
struct EnumNames<ActivateAction> {
    static constexpr std::array<std::pair<std::string_view, ActivateAction>, 3> names{
        {{"Show", ActivateAction::Show}, {"Hide", ActivateAction::Hide}, {"Switch", ActivateAction::Switch}}};
};

// Shows, hides or switches `target` when the button on the same object is
// clicked: panels opened and closed by a button, with no code.
class ActivateOnClick : public Behaviour {
public:
    static void Describe(FieldList<ActivateOnClick>& fields);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<SceneObject> target;
    ActivateAction action = ActivateAction::Show;
    int listener = 0;
};

}  // namespace Platform
