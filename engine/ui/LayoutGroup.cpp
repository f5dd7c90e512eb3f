// Shared placement arithmetic of the layout groups.
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <cmath>

namespace engine {

// Holds the settings and arithmetic that concrete groups use to place children. Groups record
// their sums with setTotals, find a start with startOffset and write each result through
// setChildAlongAxis. Changing a setting, enabling or disabling requests a redraw.
void LayoutGroup::setPadding(Vec4 padding) {
    mPadding = padding;
    Engine::requestRedraw();
}

void LayoutGroup::setChildAlignment(Alignment alignment) {
    mChildAlignment = alignment;
    Engine::requestRedraw();
}

void LayoutGroup::onEnable() {
    Engine::requestRedraw();
}
void LayoutGroup::onDisable() {
    Engine::requestRedraw();
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    const int a = static_cast<int>(mChildAlignment);
    // Relies on the enum's order, three columns per row: MiddleRight is 5, so 5 % 3 gives 1.0
    // across and 5 / 3 gives 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::rectSize(int axis) const {
    const RectTransform* rt = gameObject().rectTransform();
    if (!rt)
        return 0.0f;
    Rect r = rt->rect();
    return axis == 0 ? r.width : r.height;
}

float LayoutGroup::startOffset(int axis, float requiredSpace) const {
    const float required = requiredSpace + paddingAlong(axis);
    // Negative when the content is too large: centring 140 in 100 without padding starts at -20,
    // overflowing equally on both sides.
    const float surplus = rectSize(axis) - required;
    return paddingStart(axis) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setTotals(int axis, float min, float preferred, float flexible) {
    mTotalMin[axis] = min;
    // Keeps preferred from falling below min, so the range between them is never negative.
    mTotalPreferred[axis] = std::max(min, preferred);
    mTotalFlexible[axis] = flexible;
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (!std::isfinite(pos) || !std::isfinite(size))
        return;
    // Anchored to the left (x) or top (y) edge of the parent, like reading order.
    Vec2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
    Vec2 sizeDelta = child.sizeDelta(), anchored = child.anchoredPosition();
    const Vec2 pivot = child.pivot();
    if (axis == 0) {
        // With both anchors on one edge, sizeDelta is the size itself. Position 10, size 80 and
        // pivot 0.5 put the pivot at 50.
        anchorMin.x = anchorMax.x = 0.0f;
        sizeDelta.x = size;
        anchored.x = pos + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = 1.0f;
        sizeDelta.y = size;
        // Y points up while pos counts down from the top: position 10, size 40 and pivot 0.5 give
        // -30.
        anchored.y = -pos - size * (1.0f - pivot.y);
    }
    // Only real changes, so a settled layout does not mark transforms dirty every frame.
    if (child.anchorMin() != anchorMin)
        child.setAnchorMin(anchorMin);
    if (child.anchorMax() != anchorMax)
        child.setAnchorMax(anchorMax);
    if (child.sizeDelta() != sizeDelta)
        child.setSizeDelta(sizeDelta);
    if (child.anchoredPosition() != anchored)
        child.setAnchoredPosition(anchored);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float pos) {
    // Reads the size before the anchors move, since moving them can change it.
    const Rect r = child.rect();
    setChildAlongAxis(child, axis, pos, axis == 0 ? r.width : r.height);
}

} // namespace engine
