// Sliders: value, visuals and dragging.
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

#include <cmath>
#include <utility>

namespace engine {

// Turns setter calls and pointer positions into one stored value, and that value into anchors on
// the fill and handle rects. A pointer position becomes a fraction of the track, then a value, and
// ends in set() like the setters do, which stores and redraws before it notifies. onCreate only
// repairs the fields, without drawing or notifying; start() draws them.
float Slider::clampValue(float value) const {
    // std::clamp would let NaN through, so NaN and both infinities become the minimum first.
    if (!std::isfinite(value))
        value = mMinValue;
    value = std::clamp(value, mMinValue, mMaxValue);
    if (mWholeNumbers)
        value = std::round(value);
    return value;
}

bool Slider::set(float value, bool notify) {
    value = clampValue(value);
    const bool changedValue = value != mValue;
    mValue = value;
    // Redrawn even when the value is the same, because a new range moves its position: 5 sits at
    // 0.5 in 0..10 but at 0.25 in 0..20.
    updateVisuals();
    if (changedValue && notify)
        mOnValueChanged.raise(value);
    return changedValue;
}

void Slider::setRange(float minValue, float maxValue) {
    // One bad bound rejects the whole call, so the old range stays intact.
    if (!std::isfinite(minValue) || !std::isfinite(maxValue))
        return;
    if (minValue > maxValue)
        std::swap(minValue, maxValue);
    mMinValue = minValue;
    mMaxValue = maxValue;
    set(mValue, true);
}

void Slider::setWholeNumbers(bool whole) {
    mWholeNumbers = whole;
    set(mValue, true);
}

void Slider::setDirection(Direction direction) {
    mDirection = direction;
    updateVisuals();
}

void Slider::setValue(float value) {
    set(value, true);
}
void Slider::setValueWithoutNotify(float value) {
    set(value, false);
}

float Slider::normalizedValue() const {
    const float range = mMaxValue - mMinValue;
    return range > 0.0f ? clamp01((mValue - mMinValue) / range) : 0.0f;
}

void Slider::setNormalizedValue(float normalized) {
    // A NaN from the pointer arithmetic leaves the value alone here, whereas setValue would turn
    // it into the minimum.
    if (!std::isfinite(normalized))
        return;
    setValue(lerp(mMinValue, mMaxValue, clamp01(normalized)));
}

void Slider::setFillRect(RectTransform* rect) {
    mFillRect = Ref<RectTransform>(rect);
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* rect) {
    mHandleRect = Ref<RectTransform>(rect);
    updateVisuals();
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    const auto along = [axis](Vec2 v, float value) {
        if (axis == 0)
            v.x = value;
        else
            v.y = value;
        return v;
    };
    // The fill spans from the starting edge to the value. At n = 0.25, left to right gives x
    // anchors 0..0.25 and right to left gives 0.75..1; the other axis stays 0..1.
    if (RectTransform* fill = mFillRect.get()) {
        Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        if (reversed())
            lo = along(lo, 1.0f - n);
        else
            hi = along(hi, n);
        if (fill->anchorMin() != lo)
            fill->setAnchorMin(lo);
        if (fill->anchorMax() != hi)
            fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = mHandleRect.get()) {
        const float at = reversed() ? 1.0f - n : n;
        Vec2 lo = along({0.0f, 0.0f}, at), hi = along({1.0f, 1.0f}, at);
        if (handle->anchorMin() != lo)
            handle->setAnchorMin(lo);
        if (handle->anchorMax() != hi)
            handle->setAnchorMax(hi);
    }
}

void Slider::updateFromPointer(Vec2 screenPoint) {
    // The track the value is read along: the handle's or the fill's parent, else the slider.
    RectTransform* track = nullptr;
    if (RectTransform* h = mHandleRect.get())
        track = h->gameObject().parentObject() ? h->gameObject().parentObject()->rectTransform()
                                               : nullptr;
    if (!track)
        if (RectTransform* f = mFillRect.get())
            track = f->gameObject().parentObject() ? f->gameObject().parentObject()->rectTransform()
                                                   : nullptr;
    if (!track)
        track = gameObject().rectTransform();
    if (!track)
        return;
    const Vec3 local =
        track->localToWorldMatrix().inverse().transformPoint(Vec3(screenPoint, 0.0f));
    const Rect r = track->rect();
    const float size = horizontal() ? r.width : r.height;
    if (!(size > 0.0f))
        return; // a collapsed track has no positions to pick
    // Subtracting the rect's low edge makes the fraction start at 0. A point 50 units into a
    // 200-wide track gives 0.25, or 0.75 when reversed; points past the ends are clamped in
    // setNormalizedValue.
    float n = horizontal() ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    if (reversed())
        n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::onCreate() {
    Selectable::onCreate();
    // std::clamp needs min <= max, so the bounds are put in order before the value is clamped.
    if (mMinValue > mMaxValue)
        std::swap(mMinValue, mMaxValue);
    mValue = clampValue(mValue);
}

void Slider::start() {
    Selectable::start();
    updateVisuals();
}

void Slider::onPointerDown(PointerEventData& event) {
    Selectable::onPointerDown(event);
    if (isInteractable())
        updateFromPointer(event.position);
}

void Slider::onDrag(PointerEventData& event) {
    // Checked again on each drag event, so a slider disabled in mid-drag stops following the
    // pointer.
    if (isInteractable())
        updateFromPointer(event.position);
}

void Slider::onInitializePotentialDrag(PointerEventData& event) {
    (void)event;
}

} // namespace engine
