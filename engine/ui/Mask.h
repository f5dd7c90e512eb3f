// Clips its children to the rectangle of its own graphic and may hide that graphic; the
// classic "panel that masks its content" set-up. Clipping works like RectMask2D.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Mask : public Component {
  public:
    const char* typeName() const override { return "Mask"; }

    bool showMaskGraphic() const { return mShowMaskGraphic; }
    void setShowMaskGraphic(bool show) { mShowMaskGraphic = show; }
    // The clip in screen pixels.
    Rect screenRect() const;

  private:
    bool mShowMaskGraphic = true;
};

} // namespace engine
