// A row or a column of children with spacing. With childControlWidth/Height the group sets the
// children's sizes from their min, preferred and flexible sizes; with childForceExpand the
// leftover space is shared out among them.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing() const { return mSpacing; }
    void setSpacing(float spacing);
    bool childControlWidth() const { return mChildControlWidth; }
    bool childControlHeight() const { return mChildControlHeight; }
    void setChildControlSize(bool width, bool height);
    bool childForceExpandWidth() const { return mChildForceExpandWidth; }
    bool childForceExpandHeight() const { return mChildForceExpandHeight; }
    void setChildForceExpand(bool width, bool height);

  protected:
    friend void registerUiComponents();

    void calculateAlongAxis(int axis, bool vertical);
    void setChildrenAlongAxis(int axis, bool vertical);

    float mSpacing = 0.0f;
    bool mChildControlWidth = true;
    bool mChildControlHeight = true;
    bool mChildForceExpandWidth = true;
    bool mChildForceExpandHeight = true;

  private:
    void childSizes(const RectTransform& child, int axis, bool control, bool forceExpand,
                    float& min, float& preferred, float& flexible) const;
};

} // namespace engine
