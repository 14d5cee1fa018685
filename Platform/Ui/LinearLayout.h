// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutAlignment.h"
#include "Platform/Ui/LayoutGroup.h"

namespace Platform {

// Places the children one after another along an axis, each keeping its own
// length on that axis (or the length it asks for when it fits its content):
// a row goes left to right, a column top to bottom. With stretchAcross the
// children fill the free width of a column (the free height of a row). With
// shrinkAlong, children that together are longer than the free length all
// shrink by the same share until they fit (a column of answers on a short
// screen); they never grow.
class LinearLayout : public LayoutGroup {
public:
    Vec2 PreferredSize(Vec2 currentSize, const Measure& measure) const override;
    void ArrangeChildren(Vec2 size, const Measure& measure) override;

protected:
    explicit LinearLayout(int axis) : axis(axis) {}

    template <class T>
    static void DescribeLinear(FieldList<T>& fields)
    {
        fields.Field("spacing", &LinearLayout::spacing)
            .Field("padding", &LinearLayout::padding)
            .Field("childAlignment", &LinearLayout::childAlignment)
            .Field("stretchAcross", &LinearLayout::stretchAcross)
            .Field("shrinkAlong", &LinearLayout::shrinkAlong);
    }

private:
    Vec2 ChildSize(LayoutRect& child, Vec2 size, const Measure& measure) const;

    int axis;  // 0: a row, 1: a column
    float spacing = 0.0f;
    Padding padding;
    LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;
    bool stretchAcross = false;
    bool shrinkAlong = false;
};

class RowLayout : public LinearLayout {
public:
    RowLayout() : LinearLayout(0) {}
    static void Describe(FieldList<RowLayout>& fields) { DescribeLinear(fields); }
};

class ColumnLayout : public LinearLayout {
public:
    ColumnLayout() : LinearLayout(1) {}
    static void Describe(FieldList<ColumnLayout>& fields) { DescribeLinear(fields); }
};

}  // namespace Platform
