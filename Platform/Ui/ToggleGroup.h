// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Core/Handle.h"

#include <vector>

namespace Platform {

class Toggle;

// Keeps at most one of its toggles on: switching one on switches the
// others off. Unless allowSwitchOff, the one that is on stays on when clicked.
class ToggleGroup : public Behaviour {
public:
    static void Describe(FieldList<ToggleGroup>& fields);

    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
    // The live toggles of the group, in the order they joined.
    std::vector<Toggle*> Toggles() const;
    Toggle* FirstOn() const;
    bool AnyOn() const { return FirstOn() != nullptr; }
    void SetAllTogglesOff();

private:
    friend class Toggle;
    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    void SwitchedOn(Toggle& toggle);

    bool allowSwitchOff = false;
    std::vector<Ref<Toggle>> members;
};

}  // namespace Platform
