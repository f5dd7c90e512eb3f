// Row and column placement.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

namespace engine {

// Measures and places children in a line, one axis at a time. calculateAlongAxis sums their sizes
// into the group's totals, and setChildrenAlongAxis later divides the real rect size using those
// totals, so it must run after the calculation for the same axis. Both get their numbers from
// childSizes, which keeps measuring and placing in agreement. On the axis the line runs along,
// sizes add up; on the other one, the largest child decides.
void HorizontalOrVerticalLayoutGroup::setSpacing(float spacing) {
    mSpacing = spacing;
    Engine::requestRedraw();
}

void HorizontalOrVerticalLayoutGroup::setChildControlSize(bool width, bool height) {
    mChildControlWidth = width;
    mChildControlHeight = height;
    Engine::requestRedraw();
}

void HorizontalOrVerticalLayoutGroup::setChildForceExpand(bool width, bool height) {
    mChildForceExpandWidth = width;
    mChildForceExpandHeight = height;
    Engine::requestRedraw();
}

void HorizontalOrVerticalLayoutGroup::childSizes(const RectTransform& child, int axis, bool control,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    // An uncontrolled child keeps its current size, so min and preferred are equal and it can
    // neither shrink nor grow.
    if (!control) {
        const Rect r = child.rect();
        min = preferred = axis == 0 ? r.width : r.height;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::minSize(child, axis);
        preferred = LayoutUtility::preferredSize(child, axis);
        flexible = LayoutUtility::flexibleSize(child, axis);
    }
    // Raises the share to at least 1 even for an uncontrolled child, which then gets a wider slot
    // but keeps its own size inside it. A flexible size of 3 stays 3.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::calculateAlongAxis(int axis, bool vertical) {
    const float padding = paddingAlong(axis);
    const bool control = axis == 0 ? mChildControlWidth : mChildControlHeight;
    const bool expand = axis == 0 ? mChildForceExpandWidth : mChildForceExpandHeight;
    // True when this axis is perpendicular to the line: a row (vertical false) on axis 1, or a
    // column on axis 0.
    const bool across = vertical != (axis == 1);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    const auto children = LayoutUtility::layoutChildren(gameObject());
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        childSizes(*child, axis, control, expand, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + mSpacing;
            totalPreferred += preferred + mSpacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds one spacing per child, but gaps lie only between them: three children with
    // spacing 10 added 30 and need 20. With no children the totals are just the padding.
    if (!across && !children.empty()) {
        totalMin -= mSpacing;
        totalPreferred -= mSpacing;
    }
    setTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::setChildrenAlongAxis(int axis, bool vertical) {
    const float size = rectSize(axis);
    const bool control = axis == 0 ? mChildControlWidth : mChildControlHeight;
    const bool expand = axis == 0 ? mChildForceExpandWidth : mChildForceExpandHeight;
    const float alignment = alignmentOnAxis(axis);
    const bool across = vertical != (axis == 1);
    const auto children = LayoutUtility::layoutChildren(gameObject());

    if (across) {
        const float inner = size - paddingAlong(axis);
        for (RectTransform* child : children) {
            float min = 0, preferred = 0, flexible = 0;
            childSizes(*child, axis, control, expand, min, preferred, flexible);
            // The max calls keep the upper bound from falling below min, which std::clamp
            // requires. With size 100, padding 20, min 30 and preferred 50, a child gets 50, or
            // the full inner 80 if it is flexible.
            const float required = std::clamp(
                inner, min, flexible > 0.0f ? std::max(min, size) : std::max(min, preferred));
            const float start = startOffset(axis, required);
            if (control) {
                setChildAlongAxis(*child, axis, start, required);
            } else {
                const Rect r = child->rect();
                const float own = axis == 0 ? r.width : r.height;
                setChildAlongAxis(*child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    float pos = paddingStart(axis);
    float perFlexible = 0.0f;
    const float surplus = size - totalPreferredSize(axis);
    if (surplus > 0.0f) {
        // The total already includes padding and startOffset adds it again, hence the subtraction.
        // With nothing flexible, the whole block moves by the alignment; otherwise a surplus of
        // 170 over a flexible total of 2 gives 85 per unit.
        if (totalFlexibleSize(axis) == 0.0f)
            pos = startOffset(axis, totalPreferredSize(axis) - paddingAlong(axis));
        else
            perFlexible = surplus / totalFlexibleSize(axis);
    }
    float minToPreferred = 0.0f;
    // Equal totals would divide by zero. For size 100 between totals 60 and 160 the factor is 0.4,
    // so a child with min 20 and preferred 70 gets 40.
    if (totalMinSize(axis) != totalPreferredSize(axis))
        minToPreferred =
            clamp01((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)));
    for (RectTransform* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        childSizes(*child, axis, control, expand, min, preferred, flexible);
        const float childSize = lerp(min, preferred, minToPreferred) + flexible * perFlexible;
        if (control) {
            setChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const Rect r = child->rect();
            const float own = axis == 0 ? r.width : r.height;
            // Aligns the child within its slot; pos then advances by the slot, not by the child's
            // own size.
            setChildAlongAxis(*child, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + mSpacing;
    }
}

} // namespace engine
