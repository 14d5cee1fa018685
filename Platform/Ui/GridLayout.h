// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Core/FieldDeclarations.h"
#include "Platform/Ui/LayoutAlignment.h"
#include "Platform/Ui/LayoutGroup.h"

namespace Platform {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumNames<GridConstraint> {
    static constexpr std::array<std::pair<std::string_view, GridConstraint>, 3> names{{
        {"Flexible", GridConstraint::Flexible},
        {"FixedColumnCount", GridConstraint::FixedColumnCount},
        {"FixedRowCount", GridConstraint::FixedRowCount},
    }};
};

// Places the children in cells of one size, row by row from the upper-left
// corner. Flexible fits as many columns as the width allows; the fixed
// constraints set the number of columns or rows. With fitCells the cells keep
// their proportions but grow or shrink together to the largest size at which
// the whole block fits the rectangle, so a few big pictures fill a screen of
// any shape; the preferred size stays the one of the cells as set.
class GridLayout : public LayoutGroup {
public:
    static void Describe(FieldList<GridLayout>& fields);

    Vec2 PreferredSize(Vec2 currentSize, const Measure& measure) const override;
    void ArrangeChildren(Vec2 size, const Measure& measure) override;

    // Columns and rows for `count` children in a rectangle `width` units wide.
    // (fitCells counts them at the cell size as set.)
    std::pair<int, int> ColumnsAndRows(int count, float width) const;

    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value);
    // The cells' size when arranged in a rectangle of `size` units.
    Vec2 ArrangedCellSize(Vec2 size, int columns, int rows) const;

protected:
    // Where the cells of `count` children go in a rectangle of `size` units.
    struct Cells {
        Vec2 size;
        float left = 0.0f;
        float top = 0.0f;  // from the rectangle's upper edge, downwards
        int columns = 0;
        int rows = 0;
    };
    Cells CellsFor(int count, Vec2 size) const;
    Vec2 PreferredSizeFor(int count, float width) const;
    // Puts `child` in the cell of the `index`-th child.
    void PlaceInCell(LayoutRect& child, const Cells& cells, int index) const;
    Vec2 Spacing() const { return spacing; }

private:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    Padding padding;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;
    bool fitCells = false;
};

}  // namespace Platform
