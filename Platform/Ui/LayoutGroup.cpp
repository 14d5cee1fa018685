// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/LayoutGroup.h"

#include "Platform/Core/SceneObject.h"
#include "Platform/Ui/LayoutRect.h"

namespace Platform {

// Gathers the children a layout group works on and hands each computed placement to the child's
// LayoutRect.
std::vector<LayoutRect*> LayoutGroup::LaidOutChildren() const
{
    std::vector<LayoutRect*> result;
    for (auto& child : Owner().Children()) {
        if (!child->ActiveSelf()) {
            continue;
        }
        // A child whose LayoutRect is missing or disabled is skipped like an inactive one; the
        // others keep child order.
        if (auto* rect = child->GetComponent<LayoutRect>(); rect && rect->Enabled()) {
            result.push_back(rect);
        }
    }
    return result;
}

void LayoutGroup::PlaceChild(LayoutRect& child, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax)
{
    child.PlaceInGroup(anchorMin, anchorMax, offsetMin, offsetMax);
}

}  // namespace Platform
