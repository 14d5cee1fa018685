// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/ToggleGroup.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/Toggle.h"

#include <algorithm>

namespace Platform {

// Lists the toggles that joined and, when one reports being switched on, turns the others off
// through SetIsOn, so their listeners hear of it. Loops that switch toggles run over the fresh
// list from Toggles, so a listener that makes a toggle join or leave doesn't disturb them.
void ToggleGroup::Describe(FieldList<ToggleGroup>& fields)
{
    fields.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::Toggles() const
{
    std::vector<Toggle*> result;
    for (auto& member : members) {
        if (Toggle* toggle = member.Get()) {
            result.push_back(toggle);
        }
    }
    return result;
}

Toggle* ToggleGroup::FirstOn() const
{
    for (Toggle* toggle : Toggles()) {
        if (toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff()
{
    bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* toggle : Toggles()) {
        toggle->SetIsOn(false);
    }
    allowSwitchOff = allowed;
}

void ToggleGroup::Join(Toggle& toggle)
{
    // References to toggles that are gone are dropped here, so they don't pile up as toggles come
    // and go.
    std::erase_if(members, [](const Ref<Toggle>& member) { return member.IsNull(); });
    // SetGroup can join a toggle that is already a member, and it must be listed once.
    if (std::find(members.begin(), members.end(), Ref<Toggle>(&toggle)) == members.end()) {
        members.emplace_back(&toggle);
    }
}

void ToggleGroup::Leave(Toggle& toggle) { std::erase(members, Ref<Toggle>(&toggle)); }

void ToggleGroup::SwitchedOn(Toggle& toggle)
{
    for (Toggle* other : Toggles()) {
        if (other != &toggle && other->IsOn()) {
            other->SetIsOn(false);
        }
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::ToggleGroup, "ToggleGroup")
