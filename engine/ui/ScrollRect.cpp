// Scroll views: dragging, inertia and the spring back into bounds.
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Scrolls a content rect by changing its anchored position, driven by drags, the wheel, inertia
// and springs. The drag and wheel handlers and lateUpdate refresh the bounds, work out a wanted
// position, correct it with calculateOffset where the movement type asks for it, and hand it to
// setContentPosition. Bounds are kept in the viewport's space, and calculateOffset reads the
// stored ones, so updateBounds has to run first. lateUpdate also measures velocity during a drag,
// spends it after release and raises the change event.
float component(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void setComponent(Vec2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
} // namespace

void ScrollRect::setContent(RectTransform* content) {
    mContent = Ref<RectTransform>(content);
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = mViewport.get())
        return v;
    return gameObject().rectTransform();
}

void ScrollRect::setViewport(RectTransform* viewport) {
    mViewport = Ref<RectTransform>(viewport);
}

void ScrollRect::setAxes(bool horizontal, bool vertical) {
    mHorizontal = horizontal;
    mVertical = vertical;
}

void ScrollRect::setElasticity(float seconds) {
    mElasticity = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.1f;
}

void ScrollRect::setDecelerationRate(float rate) {
    // The rate is the share of speed left after one second: 0 stops the glide at once, 1 never
    // slows it.
    mDecelerationRate = std::isfinite(rate) ? clamp01(rate) : 0.135f;
}

float ScrollRect::rubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0.0f))
        return 0.0f;
    const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
    // Grows ever more slowly and stays below viewSize: in a view of 200, a stretch of 100 gives (1
    // - 1 / 1.275) * 200, about 43, and 1000 gives about 147.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

float ScrollRect::smoothDamp(float current, float target, float& velocity, float smoothTime,
                             float dt) {
    if (!(dt > 0.0f))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x). With current 0, target 100, no velocity, smoothTime 0.1 and dt 0.05, x
    // is 1, decay about 0.368 and the output about 26.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = (output - target) / dt;
    }
    return output;
}

bool ScrollRect::localPoint(Vec2 screen, Vec2& out) const {
    const RectTransform* view = viewport();
    if (!view)
        return false;
    const Vec3 p = view->localToWorldMatrix().inverse().transformPoint(Vec3(screen, 0.0f));
    // The result is written only on success, which lets onBeginDrag pass mPointerStart directly.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    out = p.xy();
    return true;
}

void ScrollRect::updateBounds() {
    const RectTransform* view = viewport();
    const RectTransform* content = mContent.get();
    if (!view) {
        mViewBounds = mContentBounds = {};
        return;
    }
    const Rect vr = view->rect();
    mViewBounds = {vr.min(), vr.max()};
    if (!content) {
        mContentBounds = mViewBounds;
        return;
    }
    // The content's corners in the viewport's space.
    Vec3 corners[4];
    content->worldCorners(corners);
    const Mat4 toView = view->localToWorldMatrix().inverse();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& c : corners) {
        Vec3 p = toView.transformPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled it, pinned at its pivot side.
    const Vec2 pivot = content->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // In a view 200 high, content of 120 with pivot y 1 has an excess of 80: the lower edge
        // drops by 80 and the upper edge stays, so a short list rests at the top.
        const float excess =
            component(mViewBounds.size(), axis) - (component(hi, axis) - component(lo, axis));
        if (excess > 0.0f) {
            const float p = component(pivot, axis);
            setComponent(lo, axis, component(lo, axis) - excess * p);
            setComponent(hi, axis, component(hi, axis) + excess * (1.0f - p));
        }
    }
    mContentBounds = {lo, hi};
}

Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (mMovementType == MovementType::Unrestricted)
        return offset;
    Vec2 lo = mContentBounds.min, hi = mContentBounds.max;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? mHorizontal : mVertical))
            continue;
        const float d = component(delta, axis);
        const float cMin = component(lo, axis) + d, cMax = component(hi, axis) + d;
        const float vMin = component(mViewBounds.min, axis),
                    vMax = component(mViewBounds.max, axis);
        // A view of 0 to 100 with content at 20 to 220 has a gap of 20 at the low end, so the
        // offset is -20. As updateBounds widens small content to the view's size, both ends cannot
        // have a gap at once.
        if (cMin > vMin)
            setComponent(offset, axis, vMin - cMin);
        else if (cMax < vMax)
            setComponent(offset, axis, vMax - cMax);
    }
    return offset;
}

void ScrollRect::setContentPosition(Vec2 position) {
    RectTransform* content = mContent.get();
    if (!content)
        return;
    const Vec2 current = content->anchoredPosition();
    if (!mHorizontal)
        position.x = current.x;
    if (!mVertical)
        position.y = current.y;
    // Checked after the locked axes were restored, so a bad value on a locked axis does no harm;
    // on a free axis it drops the whole move.
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    if (position != current) {
        content->setAnchoredPosition(position);
        updateBounds();
    }
}

Vec2 ScrollRect::normalizedPosition() {
    updateBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        // Content from -100 to 200 in a view from 0 to 100 hides 200, of which 100 lies below the
        // view, giving 0.5. Overscrolled content gives values outside 0 to 1.
        const float content = component(mContentBounds.size(), axis);
        const float view = component(mViewBounds.size(), axis);
        const float cMin = component(mContentBounds.min, axis);
        const float vMin = component(mViewBounds.min, axis);
        // With next to nothing hidden the division below would blow up, so the answer is simply
        // one of the ends.
        if (content <= view + 0.001f)
            setComponent(out, axis, vMin > cMin ? 1.0f : 0.0f);
        else
            setComponent(out, axis, (vMin - cMin) / (content - view));
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    setNormalizedOnAxis(position.x, 0);
    setNormalizedOnAxis(position.y, 1);
}

void ScrollRect::setNormalizedOnAxis(float value, int axis) {
    RectTransform* content = mContent.get();
    if (!content || !std::isfinite(value))
        return;
    updateBounds();
    const float hidden =
        component(mContentBounds.size(), axis) - component(mViewBounds.size(), axis);
    // Reverses normalizedPosition: 0.5 with 200 hidden puts the content's low edge 100 below the
    // view's. The value is not clamped, and a locked axis moves too, as setContentPosition is
    // bypassed.
    const float targetMin = component(mViewBounds.min, axis) - value * hidden;
    const float shift = targetMin - component(mContentBounds.min, axis);
    if (std::fabs(shift) > 0.01f) {
        Vec2 p = content->anchoredPosition();
        setComponent(p, axis, component(p, axis) + shift);
        content->setAnchoredPosition(p);
        // Otherwise a running glide would carry the content away from the position just set.
        setComponent(mVelocity, axis, 0.0f);
        updateBounds();
    }
}

void ScrollRect::lateUpdate(float dt) {
    (void)dt;
    RectTransform* content = mContent.get();
    if (!content)
        return;
    // The interface moves in real time, also while the game is paused.
    const float delta = Time::unscaledDeltaTime();
    updateBounds();
    const Vec2 offset = calculateOffset({});
    if (!mDragging && (offset != Vec2{} || mVelocity != Vec2{}) && delta > 0.0f) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = component(mVelocity, axis);
            const float off = component(offset, axis);
            if (mMovementType == MovementType::Elastic && off != 0.0f) {
                // A wheel turn since the last update makes the spring three times slower, so it
                // does not cancel the scroll at once.
                const float smoothTime = mScrolling ? mElasticity * 3.0f : mElasticity;
                const float p = component(position, axis);
                setComponent(position, axis, smoothDamp(p, p + off, v, smoothTime, delta));
                if (std::fabs(v) < 1.0f)
                    v = 0.0f;
            } else if (mInertia) {
                // The power makes the slowing independent of the frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many frames that took.
                v *= std::pow(mDecelerationRate, delta);
                if (std::fabs(v) < 1.0f)
                    v = 0.0f;
                setComponent(position, axis, component(position, axis) + v * delta);
            } else {
                v = 0.0f;
            }
            setComponent(mVelocity, axis, v);
        }
        // The stored bounds still belong to the old position, so the offset is asked for with the
        // move as its delta.
        if (mMovementType == MovementType::Clamped)
            position += calculateOffset(position - content->anchoredPosition());
        setContentPosition(position);
    }
    if (mDragging && mInertia && delta > 0.0f) {
        // mPrevPosition is still the earlier one here; updating it before this line would make the
        // drag speed zero.
        const Vec2 fresh = (content->anchoredPosition() - mPrevPosition) / delta;
        // At 0.02 seconds a frame the new speed counts for 0.2; from 0.1 seconds on it replaces
        // the old one.
        mVelocity = Vec2::lerp(mVelocity, fresh, std::min(1.0f, delta * 10.0f));
    }
    const Vec2 position = content->anchoredPosition();
    const bool moved =
        !mHavePrev || position != mPrevPosition || mContentBounds.min != mPrevContentBounds.min ||
        mContentBounds.max != mPrevContentBounds.max || mViewBounds.min != mPrevViewBounds.min ||
        mViewBounds.max != mPrevViewBounds.max;
    if (moved) {
        // Stored before the event is raised, so content moved by a listener is noticed in the next
        // frame.
        mPrevPosition = position;
        mPrevContentBounds = mContentBounds;
        mPrevViewBounds = mViewBounds;
        const bool first = !mHavePrev;
        mHavePrev = true;
        if (!first)
            mOnValueChanged.raise(normalizedPosition());
    }
    mScrolling = false;
}

void ScrollRect::onDisable() {
    mDragging = false;
    mScrolling = false;
    mVelocity = {};
}

void ScrollRect::onInitializePotentialDrag(PointerEventData& event) {
    (void)event;
    mVelocity = {}; // a touch stops the glide
}

void ScrollRect::onBeginDrag(PointerEventData& event) {
    if (!isActiveAndEnabled() || !mContent)
        return;
    if (!localPoint(event.position, mPointerStart))
        return;
    updateBounds();
    mContentStart = mContent->anchoredPosition();
    mDragging = true;
}

void ScrollRect::onDrag(PointerEventData& event) {
    RectTransform* content = mContent.get();
    if (!mDragging || !content || !isActiveAndEnabled())
        return;
    Vec2 local;
    if (!localPoint(event.position, local))
        return;
    updateBounds();
    // Measured from the start of the drag and not from the last event, so the rubber band's
    // resistance does not accumulate.
    Vec2 position = mContentStart + (local - mPointerStart);
    const Vec2 offset = calculateOffset(position - content->anchoredPosition());
    // This puts the content back on the edge; the elastic case then returns part of the overshoot.
    // Dragged 100 too far in a view of 200, it shows about 43 past the edge.
    position += offset;
    if (mMovementType == MovementType::Elastic) {
        if (offset.x != 0.0f)
            position.x -= rubberDelta(offset.x, mViewBounds.size().x);
        if (offset.y != 0.0f)
            position.y -= rubberDelta(offset.y, mViewBounds.size().y);
    }
    setContentPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData& event) {
    (void)event;
    mDragging = false;
}

void ScrollRect::onScroll(PointerEventData& event) {
    RectTransform* content = mContent.get();
    if (!content || !isActiveAndEnabled())
        return;
    updateBounds();
    Vec2 delta = event.scrollDelta;
    // A wheel scrolls the one axis a vertical list has, whichever way it turned.
    if (mVertical && !mHorizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (mHorizontal && !mVertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Wheel up shows what is above: the content moves down.
    delta.y = -delta.y;
    Vec2 position = content->anchoredPosition() + delta * mScrollSensitivity * 40.0f;
    // Elastic content may pass the edge here; lateUpdate springs it back.
    if (mMovementType == MovementType::Clamped)
        position += calculateOffset(position - content->anchoredPosition());
    setContentPosition(position);
    // Read and cleared by the next lateUpdate, which softens the spring for that frame only.
    mScrolling = true;
}

} // namespace engine
