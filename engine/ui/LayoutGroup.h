// Base of the components that place their children: padding, where leftover space goes
// (childAlignment), and the computed totals an enclosing group or a ContentSizeFitter reads.
// The LayoutRebuilder drives it: totals bottom-up, then placement top-down, width before
// height (a wrapped text's height depends on the width it was given).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
void registerUiComponents();

class LayoutGroup : public Component {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    // Left, right, top, bottom.
    Vec4 padding() const { return mPadding; }
    void setPadding(Vec4 padding);
    Alignment childAlignment() const { return mChildAlignment; }
    void setChildAlignment(Alignment alignment);

    // Computes the totals of one axis from the children (their own totals already known).
    virtual void calculateLayout(int axis) = 0;
    // Places the children along one axis inside this rect.
    virtual void setLayout(int axis) = 0;

    float totalMinSize(int axis) const { return mTotalMin[axis]; }
    float totalPreferredSize(int axis) const { return mTotalPreferred[axis]; }
    float totalFlexibleSize(int axis) const { return mTotalFlexible[axis]; }

    void onEnable() override;
    void onDisable() override;

  protected:
    friend void registerUiComponents();

    float paddingAlong(int axis) const {
        return axis == 0 ? mPadding.x + mPadding.y : mPadding.z + mPadding.w;
    }
    float paddingStart(int axis) const { return axis == 0 ? mPadding.x : mPadding.z; }
    // 0 at the left/top, 0.5 centred, 1 at the right/bottom.
    float alignmentOnAxis(int axis) const;
    // Where content of `requiredSpace` (padding excluded) starts inside this rect.
    float startOffset(int axis, float requiredSpace) const;
    float rectSize(int axis) const;
    void setTotals(int axis, float min, float preferred, float flexible);
    // Puts a child at `pos` from the left or top edge with `size` along the axis.
    static void setChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void setChildAlongAxis(RectTransform& child, int axis, float pos);

    Vec4 mPadding;
    Alignment mChildAlignment = Alignment::UpperLeft;

  private:
    float mTotalMin[2] = {0, 0};
    float mTotalPreferred[2] = {0, 0};
    float mTotalFlexible[2] = {0, 0};
};

} // namespace engine
