// Fitting a rect to its content.
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

#include <cmath>

namespace engine {

// Stores a fit mode per axis and, when apply() runs, resizes the rect to the minimum or preferred
// size that LayoutUtility reports.
void ContentSizeFitter::setFit(FitMode horizontal, FitMode vertical) {
    mHorizontalFit = horizontal;
    mVerticalFit = vertical;
    Engine::requestRedraw();
}

void ContentSizeFitter::apply(int axis) {
    const FitMode mode = axis == 0 ? mHorizontalFit : mVerticalFit;
    RectTransform* rt = gameObject().rectTransform();
    if (mode == FitMode::Unconstrained || !rt)
        return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::minSize(*rt, axis)
                                                : LayoutUtility::preferredSize(*rt, axis);
    const Rect r = rt->rect();
    const float current = axis == 0 ? r.width : r.height;
    // Differences up to 0.0001 are ignored, so a rect already at 200 is not rewritten for
    // 200.00005. A NaN or infinite size leaves the rect as it was.
    if (std::isfinite(size) && std::fabs(size - current) > 1e-4f)
        rt->setSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

} // namespace engine
