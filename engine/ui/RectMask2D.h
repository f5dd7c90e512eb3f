// Clips its children to its own rectangle (the viewport of a scroll view). Clipping is by
// screen-space bounds, which is exact for the upright rectangles interfaces use.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectMask2D : public Component {
  public:
    const char* typeName() const override { return "RectMask2D"; }

    // Insets of the clip from the rect, in canvas units: left, bottom, right, top.
    Vec4 padding() const { return mPadding; }
    void setPadding(Vec4 padding) { mPadding = padding; }

    // The clip in screen pixels; an empty rect when the object has no RectTransform.
    Rect screenRect() const;

    // Screen-space bounds of a local rect under a matrix.
    static Rect screenBounds(const Mat4& toScreen, const Rect& local);
    // The overlap of two rects; zero-size when they do not meet.
    static Rect intersect(const Rect& a, const Rect& b);

  private:
    Vec4 mPadding;
};

} // namespace engine
