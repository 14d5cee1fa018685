// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/Behaviour.h"
#include "Platform/Ui/Geometry.h"

#include <functional>
#include <vector>

namespace Platform {

class LayoutRect;
class SceneObject;

// Base of the components that place their children: the layout pass asks
// one for the size its children need and then lets it place them. Only
// active children with a LayoutRect take part; an inactive one (a pooled
// copy given back) leaves no gap.
class LayoutGroup : public Behaviour {
public:
    // The size a child asks for when `available` is offered (its own size
    // unless it fits its content).
    using Measure = std::function<Vec2(LayoutRect& child, Vec2 available)>;

    virtual Vec2 PreferredSize(Vec2 currentSize, const Measure& measure) const = 0;
    // Sets the children's anchors and offsets inside a rectangle of `size` units.
    virtual void ArrangeChildren(Vec2 size, const Measure& measure) = 0;

protected:
    std::vector<LayoutRect*> LaidOutChildren() const;
    static void PlaceChild(LayoutRect& child, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax);
};

}  // namespace Platform
