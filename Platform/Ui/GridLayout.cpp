// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Ui/GridLayout.h"

#include "Platform/Core/TypeRegistry.h"
#include "Platform/Ui/LayoutRect.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Platform {

// Lays children out in a grid: ColumnsAndRows picks the counts, ArrangedCellSize the cell size,
// CellsFor the upper-left corner of the whole block, and PlaceInCell turns a child's index into a
// position. Measuring and arranging both count through ColumnsAndRows, so the same number of
// children and the same width give the same grid in both. Nothing is kept from one pass to the
// next except the described fields.
void GridLayout::Describe(FieldList<GridLayout>& fields)
{
    fields.Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("padding", &GridLayout::padding)
        .Field("constraint", &GridLayout::constraint)
        .Field("constraintCount", &GridLayout::constraintCount)
        .Field("childAlignment", &GridLayout::childAlignment)
        .Field("fitCells", &GridLayout::fitCells);
}

void GridLayout::SetCellSize(Vec2 value)
{
    cellSize = value;
    LayoutRect::NoteChange(this);
}

std::pair<int, int> GridLayout::ColumnsAndRows(int count, float width) const
{
    if (count <= 0) {
        return {0, 0};
    }
    // A count below 1 is taken as 1, which keeps the divisions below from dividing by zero.
    int fixed = std::max(1, constraintCount);
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == GridConstraint::FixedRowCount) {
        // Rounds up, and the rows are then counted again from the columns, so there can be fewer
        // than asked for: 4 children with 3 fixed rows give (4 + 2) / 3 = 2 columns and so 2 rows.
        columns = (count + fixed - 1) / fixed;
    } else {
        // n columns need only n - 1 gaps, so one gap is added before dividing by cell plus gap:
        // 320 units, cells of 100 and spacing 10 without padding give 330 / 110 = 3 columns.
        float free = width - padding.left - padding.right + spacing.x;
        float step = cellSize.x + spacing.x;
        // The small addition keeps a quotient that rounding left just under a whole number from
        // losing a column.
        columns = step > 0.0f ? static_cast<int>(std::floor(free / step + 1e-4f)) : count;
        columns = std::clamp(columns, 1, count);
    }
    columns = std::min(columns, count);
    int rows = (count + columns - 1) / columns;
    return {columns, rows};
}

Vec2 GridLayout::PreferredSize(Vec2 currentSize, const Measure&) const
{
    return PreferredSizeFor(static_cast<int>(LaidOutChildren().size()), currentSize.x);
}

Vec2 GridLayout::PreferredSizeFor(int count, float width) const
{
    auto [columns, rows] = ColumnsAndRows(count, width);
    float preferredWidth = padding.left + padding.right + static_cast<float>(columns) * cellSize.x +
                           static_cast<float>(std::max(0, columns - 1)) * spacing.x;
    float preferredHeight = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                            static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    return {preferredWidth, preferredHeight};
}

Vec2 GridLayout::ArrangedCellSize(Vec2 size, int columns, int rows) const
{
    if (!fitCells || columns <= 0 || rows <= 0 || cellSize.x <= 0.0f || cellSize.y <= 0.0f) {
        return cellSize;
    }
    float freeWidth = size.x - padding.left - padding.right - static_cast<float>(columns - 1) * spacing.x;
    float freeHeight = size.y - padding.top - padding.bottom - static_cast<float>(rows - 1) * spacing.y;
    // The tighter direction decides. Two columns and one row of 100 by 100 cells in 400 by 150
    // units, without spacing or padding, give min(400 / 200, 150 / 100) = 1.5, so cells of 150 by
    // 150. Spacing and padding are taken off first and do not scale.
    float scale = std::min(freeWidth / (static_cast<float>(columns) * cellSize.x), freeHeight / (static_cast<float>(rows) * cellSize.y));
    // Padding and spacing larger than the rectangle would give a negative scale; the cells shrink
    // to nothing instead.
    scale = std::max(0.0f, scale);
    return {cellSize.x * scale, cellSize.y * scale};
}

GridLayout::Cells GridLayout::CellsFor(int count, Vec2 size) const
{
    Cells cells;
    std::tie(cells.columns, cells.rows) = ColumnsAndRows(count, size.x);
    if (cells.columns == 0) {
        return cells;
    }
    cells.size = ArrangedCellSize(size, cells.columns, cells.rows);
    float blockWidth = static_cast<float>(cells.columns) * cells.size.x + static_cast<float>(cells.columns - 1) * spacing.x;
    float blockHeight = static_cast<float>(cells.rows) * cells.size.y + static_cast<float>(cells.rows - 1) * spacing.y;
    float freeX = size.x - padding.left - padding.right - blockWidth;
    float freeY = size.y - padding.top - padding.bottom - blockHeight;
    cells.left = padding.left + freeX * AlignmentX(childAlignment);
    // The top is measured downwards while the alignment runs upwards, hence the 1 - AlignmentY.
    cells.top = padding.top + freeY * (1.0f - AlignmentY(childAlignment));
    return cells;
}

void GridLayout::PlaceInCell(LayoutRect& child, const Cells& cells, int index) const
{
    // Needs at least one column, which ArrangeChildren checks first. With 3 columns, index 4 lands
    // in column 1 of row 1.
    int column = index % cells.columns;
    int row = index / cells.columns;
    float x = cells.left + static_cast<float>(column) * (cells.size.x + spacing.x);
    float y = cells.top + static_cast<float>(row) * (cells.size.y + spacing.y);
    // Layout y grows upwards, so distances down from the upper edge turn negative: a cell 100 high
    // that starts 110 down spans -210 to -110.
    PlaceChild(child, {0.0f, 1.0f}, {0.0f, 1.0f}, {x, -(y + cells.size.y)}, {x + cells.size.x, -y});
}

void GridLayout::ArrangeChildren(Vec2 size, const Measure&)
{
    std::vector<LayoutRect*> children = LaidOutChildren();
    Cells cells = CellsFor(static_cast<int>(children.size()), size);
    if (cells.columns == 0) {
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        PlaceInCell(*children[i], cells, static_cast<int>(i));
    }
}

}  // namespace Platform

STORY_COMPONENT(Platform::GridLayout, "GridLayout")
