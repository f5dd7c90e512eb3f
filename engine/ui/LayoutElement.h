// Overrides the sizes a layout group reads from an element (its text or sprite otherwise), or
// takes the element out of the layout altogether. A negative value means "not set".
#pragma once

#include "engine/core/Component.h"

namespace engine {

void registerUiComponents();

class LayoutElement : public Component {
  public:
    const char* typeName() const override { return "LayoutElement"; }

    bool ignoreLayout() const { return mIgnoreLayout; }
    void setIgnoreLayout(bool ignore);
    float minWidth() const { return mMinWidth; }
    float minHeight() const { return mMinHeight; }
    float preferredWidth() const { return mPreferredWidth; }
    float preferredHeight() const { return mPreferredHeight; }
    float flexibleWidth() const { return mFlexibleWidth; }
    float flexibleHeight() const { return mFlexibleHeight; }
    void setMinSize(float width, float height);
    void setPreferredSize(float width, float height);
    void setFlexibleSize(float width, float height);

  private:
    friend void registerUiComponents();
    bool mIgnoreLayout = false;
    float mMinWidth = -1.0f, mMinHeight = -1.0f;
    float mPreferredWidth = -1.0f, mPreferredHeight = -1.0f;
    float mFlexibleWidth = -1.0f, mFlexibleHeight = -1.0f;
};

} // namespace engine
