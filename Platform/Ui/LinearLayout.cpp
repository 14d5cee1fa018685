// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/LinearLayout.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"

#include <algorithm>

namespace Platform {

// Lays children out in a line along one axis, with the same code for rows and columns: axis picks
// the coordinate and 1 - axis the one across. PreferredSize and ArrangeChildren both get each
// child's size from ChildSize, so what a group asks for agrees with what it places. ChildSize
// offers the child its own size, with the free width across put in when stretching, and lets the
// measure callback answer.
Vec2 LinearLayout::ChildSize(LayoutRect& child, Vec2 size, const Measure& measure) const
{
    Vec2 inner{std::max(0.0f, size.x - padding.left - padding.right), std::max(0.0f, size.y - padding.top - padding.bottom)};
    Vec2 offered = child.OwnSizeDelta();
    if (stretchAcross) {
        Set(offered, 1 - axis, Get(inner, 1 - axis));
    }
    Vec2 wanted = measure(child, offered);
    if (stretchAcross) {
        // The answer may differ across the axis, so the stretched length is set again after
        // measuring.
        Set(wanted, 1 - axis, Get(inner, 1 - axis));
    }
    return wanted;
}

Vec2 LinearLayout::PreferredSize(Vec2 currentSize, const Measure& measure) const
{
    float along = 0.0f;
    float across = 0.0f;
    std::vector<LayoutRect*> children = LaidOutChildren();
    for (LayoutRect* child : children) {
        Vec2 size = ChildSize(*child, currentSize, measure);
        along += Get(size, axis);
        across = std::max(across, Get(size, 1 - axis));
    }
    // The size is unsigned: without this check, no children would give a huge count of gaps.
    if (!children.empty()) {
        along += spacing * static_cast<float>(children.size() - 1);
    }
    Vec2 result;
    Set(result, axis, along + (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom));
    Set(result, 1 - axis, across + (axis == 0 ? padding.top + padding.bottom : padding.left + padding.right));
    return result;
}

void LinearLayout::ArrangeChildren(Vec2 size, const Measure& measure)
{
    std::vector<LayoutRect*> children = LaidOutChildren();
    std::vector<Vec2> sizes;
    float total = 0.0f;
    for (LayoutRect* child : children) {
        sizes.push_back(ChildSize(*child, size, measure));
        total += Get(sizes.back(), axis);
    }
    float gaps = children.empty() ? 0.0f : spacing * static_cast<float>(children.size() - 1);
    total += gaps;
    float innerWidth = size.x - padding.left - padding.right;
    float innerHeight = size.y - padding.top - padding.bottom;
    float free = (axis == 0 ? innerWidth : innerHeight) - gaps;
    // Gaps do not shrink. Three children of 40 with spacing 5 in a free length of 100 leave 90 for
    // the children, so the share is 90 / 120 = 0.75 and each becomes 30.
    if (shrinkAlong && total - gaps > free && total - gaps > 0.0f) {
        float share = std::max(0.0f, free) / (total - gaps);
        for (Vec2& childSize : sizes) {
            Set(childSize, axis, Get(childSize, axis) * share);
        }
        total = std::max(0.0f, free) + gaps;
    }
    float alignX = AlignmentX(childAlignment);
    // AlignmentY grows upwards while the cursor runs down, hence 1 - alignY below: a value of 1
    // leaves no space above the children.
    float alignY = AlignmentY(childAlignment);
    // Distances from the upper-left corner, x to the right and y down.
    float cursor = axis == 0 ? padding.left + (innerWidth - total) * alignX : padding.top + (innerHeight - total) * (1.0f - alignY);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vec2 childSize = sizes[i];
        float x;
        float y;
        if (axis == 0) {
            x = cursor;
            y = padding.top + (innerHeight - childSize.y) * (1.0f - alignY);
            cursor += childSize.x + spacing;
        } else {
            x = padding.left + (innerWidth - childSize.x) * alignX;
            y = cursor;
            cursor += childSize.y + spacing;
        }
        // Both anchors sit at the parent's upper-left corner, and offsets count upwards: a child
        // at y 10 and 30 high gets vertical offsets -40 and -10.
        PlaceChild(*children[i], {0.0f, 1.0f}, {0.0f, 1.0f}, {x, -(y + childSize.y)}, {x + childSize.x, -y});
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::RowLayout, "RowLayout")
STORY_COMPONENT(Platform::ColumnLayout, "ColumnLayout")
