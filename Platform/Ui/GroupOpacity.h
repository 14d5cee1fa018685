// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/FieldDeclarations.h"

namespace Platform {

// The opacity of an object and everything under it (multiplied down the
// tree), whether its buttons work (interactable), and whether its graphics
// can be touched at all (touchable; when not, touches go through to what
// lies behind). A group with ignoreParentGroups is not affected by the
// groups above it, opacity excepted.
class GroupOpacity : public Behaviour {
public:
    static void Describe(FieldList<GroupOpacity>& fields);

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool Touchable() const { return touchable; }
    void SetTouchable(bool value);
    bool IgnoresParentGroups() const { return ignoreParentGroups; }

private:
    void Redraw();

    float alpha = 1.0f;
    bool interactable = true;
    bool touchable = true;
    bool ignoreParentGroups = false;
};

}  // namespace Platform
