// Grid placement.
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Arranges children in equal cells, by row or by column, from a chosen corner. calculateLayout()
// reports the space wanted along one axis, and setLayout() places the children on both axes during
// its height pass. The passes depend on order: with a flexible constraint the row count comes from
// the rect's current width, so the width must be settled before either method runs for axis 1.
// Both use the same rounding-up division and fitting() for the number of cells.
int ceilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}
} // namespace

void GridLayoutGroup::setCellSize(Vec2 size) {
    mCellSize = size;
    Engine::requestRedraw();
}
void GridLayoutGroup::setSpacing(Vec2 spacing) {
    mSpacing = spacing;
    Engine::requestRedraw();
}
void GridLayoutGroup::setStartCorner(Corner corner) {
    mStartCorner = corner;
    Engine::requestRedraw();
}
void GridLayoutGroup::setStartAxis(Axis axis) {
    mStartAxis = axis;
    Engine::requestRedraw();
}
void GridLayoutGroup::setConstraint(Constraint constraint, int count) {
    mConstraint = constraint;
    // At least 1, because the count is used as a divisor and as a number of cells.
    mConstraintCount = std::max(1, count);
    Engine::requestRedraw();
}

int GridLayoutGroup::fitting(int axis, float size) const {
    const float cell = axis == 0 ? mCellSize.x : mCellSize.y;
    const float gap = axis == 0 ? mSpacing.x : mSpacing.y;
    if (!(cell + gap > 0.0f))
        return 1 << 20; // no size per cell: everything fits
    // n cells have only n - 1 gaps, so one gap is added before dividing: 320 units with cells of
    // 100 and gaps of 10 give 330 / 110 = 3. The 0.001 keeps a rounding error from losing the last
    // cell.
    const float n = std::floor((size - paddingAlong(axis) + gap + 0.001f) / (cell + gap));
    // The cap comes before the cast because converting a float too large for int is undefined.
    return std::max(1, std::isfinite(n) ? static_cast<int>(std::min(n, 1e6f)) : 1);
}

void GridLayoutGroup::calculateLayout(int axis) {
    const int count = static_cast<int>(LayoutUtility::layoutChildren(gameObject()).size());
    const int fixed = std::max(1, mConstraintCount);
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (mConstraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = fixed;
        } else if (mConstraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = ceilDiv(count, fixed);
        } else {
            // A flexible grid can shrink to one column but prefers a roughly square shape: 10
            // children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        const float step = mCellSize.x + mSpacing.x;
        // Each step includes a gap, so the one after the last cell is taken off: 4 columns of 100
        // with gaps of 10 need 430 plus padding.
        setTotals(0, paddingAlong(0) + step * minColumns - mSpacing.x,
                  paddingAlong(0) + step * preferredColumns - mSpacing.x, 0.0f);
    } else {
        int rows = 1;
        if (mConstraint == Constraint::FixedColumnCount)
            rows = ceilDiv(count, fixed);
        else if (mConstraint == Constraint::FixedRowCount)
            rows = fixed;
        else
            rows = ceilDiv(count, fitting(0, rectSize(0)));
        const float space = paddingAlong(1) + (mCellSize.y + mSpacing.y) * rows - mSpacing.y;
        setTotals(1, space, space, 0.0f);
    }
}

void GridLayoutGroup::setLayout(int axis) {
    const auto children = LayoutUtility::layoutChildren(gameObject());
    const int count = static_cast<int>(children.size());
    // Everything in the height pass: the column count needs the final width.
    if (axis == 0 || count == 0)
        return;
    const int fixed = std::max(1, mConstraintCount);
    int cellsX = 1, cellsY = 1;
    if (mConstraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        cellsY = ceilDiv(count, cellsX);
    } else if (mConstraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        cellsX = ceilDiv(count, cellsY);
    } else {
        cellsX = fitting(0, rectSize(0));
        cellsY = fitting(1, rectSize(1));
    }
    // Relies on the order of Corner: the remainder selects right and the quotient selects lower,
    // so LowerLeft (2) gives 0 and 1.
    const int cornerX = static_cast<int>(mStartCorner) % 2;
    const int cornerY = static_cast<int>(mStartCorner) / 2;
    int perMainAxis = 1, actualX = 1, actualY = 1;
    if (mStartAxis == Axis::Horizontal) {
        perMainAxis = std::max(1, cellsX);
        // Counts only the cells in use, so the block being aligned has no empty columns: 2
        // children in a grid 5 wide make it 2 wide. The early return for no children keeps the
        // upper bound at 1 or more, as std::clamp requires.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, ceilDiv(count, perMainAxis));
    } else {
        perMainAxis = std::max(1, cellsY);
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, ceilDiv(count, perMainAxis));
    }
    const Vec2 required{actualX * mCellSize.x + (actualX - 1) * mSpacing.x,
                        actualY * mCellSize.y + (actualY - 1) * mSpacing.y};
    const Vec2 start{startOffset(0, required.x), startOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0;
        // With 3 cells along the main axis, child 7 goes to column 1, row 2 when filling rows, and
        // to column 2, row 1 when filling columns.
        if (mStartAxis == Axis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the used cells, so with 3 columns the first child moves from column 0 to
        // column 2.
        if (cornerX == 1)
            x = actualX - 1 - x;
        if (cornerY == 1)
            y = actualY - 1 - y;
        // Both position and size are set, so every child takes the cell size whatever its own was.
        setChildAlongAxis(*children[i], 0, start.x + (mCellSize.x + mSpacing.x) * x, mCellSize.x);
        setChildAlongAxis(*children[i], 1, start.y + (mCellSize.y + mSpacing.y) * y, mCellSize.y);
    }
}

} // namespace engine
