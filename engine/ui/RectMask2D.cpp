// Rectangle clipping for scroll views and panels.
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <algorithm>

namespace engine {

// Turns a mask's padded rect into an upright screen rectangle. The padding is applied in local
// units first, then all four corners go through the object's matrix and their extremes become the
// clip.
Rect RectMask2D::screenRect() const {
    const RectTransform* rt = gameObject().rectTransform();
    if (!rt)
        return {};
    Rect r = rt->rect();
    r.x += mPadding.x;
    r.y += mPadding.y;
    // The origin already moved by the left inset, so the width loses both: 0 to 100 with left 10
    // and right 20 becomes 10 to 80, width 70.
    r.width = std::max(0.0f, r.width - mPadding.x - mPadding.z);
    r.height = std::max(0.0f, r.height - mPadding.y - mPadding.w);
    return screenBounds(rt->localToWorldMatrix(), r);
}

Rect RectMask2D::screenBounds(const Mat4& toScreen, const Rect& local) {
    const Vec2 corners[4] = {{local.x, local.y},
                             {local.x, local.yMax()},
                             {local.xMax(), local.yMax()},
                             {local.xMax(), local.y}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2& c : corners) {
        Vec3 p = toScreen.transformPoint(Vec3(c, 0.0f));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectMask2D::intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Spans 0 to 10 and 20 to 30 give 10 - 20, which is cut to width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace engine
