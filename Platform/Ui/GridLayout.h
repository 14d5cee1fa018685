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
// constraints set the number of columns or rows.
class GridLayout : public LayoutGroup {
public:
    static void Describe(FieldList<GridLayout>& fields);

    Vec2 PreferredSize(Vec2 currentSize, const Measure& measure) const override;
    void ArrangeChildren(Vec2 size, const Measure& measure) override;

    // Columns and rows for `count` children in a rectangle `width` units wide.
    std::pair<int, int> ColumnsAndRows(int count, float width) const;

    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value);

private:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    Padding padding;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;
};

}  // namespace Platform
