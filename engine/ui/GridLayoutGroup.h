// Children in cells of one size, filled row by row (or column by column) from a chosen
// corner; the column or row count follows the width or is fixed. The frame shop's pages of
// nine and the collections lists use it.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const char* typeName() const override { return "GridLayoutGroup"; }

    Vec2 cellSize() const { return mCellSize; }
    void setCellSize(Vec2 size);
    Vec2 spacing() const { return mSpacing; }
    void setSpacing(Vec2 spacing);
    Corner startCorner() const { return mStartCorner; }
    void setStartCorner(Corner corner);
    Axis startAxis() const { return mStartAxis; }
    void setStartAxis(Axis axis);
    Constraint constraint() const { return mConstraint; }
    int constraintCount() const { return mConstraintCount; }
    void setConstraint(Constraint constraint, int count);

    void calculateLayout(int axis) override;
    void setLayout(int axis) override;

  private:
    friend void registerUiComponents();

    // Cells that fit along an axis of the given size (at least 1).
    int fitting(int axis, float size) const;

    Vec2 mCellSize{100.0f, 100.0f};
    Vec2 mSpacing;
    Corner mStartCorner = Corner::UpperLeft;
    Axis mStartAxis = Axis::Horizontal;
    Constraint mConstraint = Constraint::Flexible;
    int mConstraintCount = 2;
};

} // namespace engine
