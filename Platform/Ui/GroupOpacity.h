#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

// The opacity of an object and everything under it (multiplied down the
// tree), and whether its buttons work (interactable) and touches stop at
// its graphics at all (blocksTouches). A group with ignoreParentGroups is
// not affected by the groups above it, opacity excepted.
class GroupOpacity : public Behaviour {
public:
    static void Describe(FieldList<GroupOpacity>& fields);

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksTouches() const { return blocksTouches; }
    void SetBlocksTouches(bool value);
    bool IgnoresParentGroups() const { return ignoreParentGroups; }

private:
    void Redraw();

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksTouches = true;
    bool ignoreParentGroups = false;
};

}  // namespace Platform
