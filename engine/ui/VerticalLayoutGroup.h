// Children one below the other, top to bottom.
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    const char* typeName() const override { return "VerticalLayoutGroup"; }
    void calculateLayout(int axis) override { calculateAlongAxis(axis, true); }
    void setLayout(int axis) override { setChildrenAlongAxis(axis, true); }
};

} // namespace engine
