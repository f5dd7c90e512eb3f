// Sizes its own rect to what its content needs (a text's extent, a layout group's totals),
// along each axis independently: the scroll view's content grows with its list this way.
#pragma once

#include "engine/core/Component.h"

namespace engine {

void registerUiComponents();

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    const char* typeName() const override { return "ContentSizeFitter"; }

    FitMode horizontalFit() const { return mHorizontalFit; }
    FitMode verticalFit() const { return mVerticalFit; }
    void setFit(FitMode horizontal, FitMode vertical);

    // Called by the LayoutRebuilder once the content's totals of `axis` are known.
    void apply(int axis);

  private:
    friend void registerUiComponents();
    FitMode mHorizontalFit = FitMode::Unconstrained;
    FitMode mVerticalFit = FitMode::Unconstrained;
};

} // namespace engine
