// Children side by side, left to right.
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    const char* typeName() const override { return "HorizontalLayoutGroup"; }
    void calculateLayout(int axis) override { calculateAlongAxis(axis, false); }
    void setLayout(int axis) override { setChildrenAlongAxis(axis, false); }
};

} // namespace engine
