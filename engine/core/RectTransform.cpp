// Anchor layout maths for interface rectangles.
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

namespace {
// Turns anchors, pivot, size delta and anchored position into a rect and a local position,
// computed from the parent's rect on each request rather than stored. Setters change those inputs
// and mark the transform dirty. The reverse paths, such as setLocalPosition() and
// setSizeWithCurrentAnchors(), solve for the inputs that give the wanted result under the current
// parent.
bool hasSize(float v) {
    return std::fabs(v) > 1e-6f;
}
// A null parent also fails the cast and yields the zero rect, so roots need no separate case.
Rect rectOf(const Transform* t) {
    auto* r = dynamic_cast<const RectTransform*>(t);
    return r ? r->rect() : Rect{};
}
} // namespace

void RectTransform::setAnchorMin(Vec2 v) {
    if (v == mAnchorMin)
        return;
    mAnchorMin = v;
    layoutChanged();
}
void RectTransform::setAnchorMax(Vec2 v) {
    if (v == mAnchorMax)
        return;
    mAnchorMax = v;
    layoutChanged();
}
void RectTransform::setPivot(Vec2 v) {
    if (v == mPivot)
        return;
    mPivot = v;
    layoutChanged();
}
void RectTransform::setSizeDelta(Vec2 v) {
    if (v == mSizeDelta)
        return;
    mSizeDelta = v;
    layoutChanged();
}
void RectTransform::setAnchoredPosition(Vec2 v) {
    if (v == mAnchoredPosition)
        return;
    mAnchoredPosition = v;
    markDirty();
}

Vec2 RectTransform::offsetMin() const {
    return mAnchoredPosition - Vec2::scale(mSizeDelta, mPivot);
}
Vec2 RectTransform::offsetMax() const {
    return mAnchoredPosition + Vec2::scale(mSizeDelta, Vec2(1.0f, 1.0f) - mPivot);
}
// Moves only the minimum corner. With size delta 100, pivot 0.5 and position 0, changing the
// offset from -50 to -30 gives size 80 and position 10, so offsetMax() stays 50.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    mSizeDelta -= offset;
    mAnchoredPosition += Vec2::scale(offset, Vec2(1.0f, 1.0f) - mPivot);
    layoutChanged();
}
void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    mSizeDelta += offset;
    mAnchoredPosition += Vec2::scale(offset, mPivot);
    layoutChanged();
}

Rect RectTransform::parentRect() const {
    return rectOf(parent());
}

Rect RectTransform::rect() const {
    Rect p = parentRect();
    // The anchor span takes its share of the parent and the size delta is added: a parent 800
    // wide, anchors 0 to 1 and delta -20 give 780, and pivot 0.5 puts the left edge at -390.
    Vec2 size = Vec2::scale({p.width, p.height}, mAnchorMax - mAnchorMin) + mSizeDelta;
    return {-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
}

// The pivot's position between the two anchors, in the parent's local space. When the anchors
// coincide the pivot has no influence.
Vec2 RectTransform::anchorReference(const Rect& p) const {
    Vec2 size{p.width, p.height};
    Vec2 lo = p.min() + Vec2::scale(size, mAnchorMin);
    Vec2 hi = p.min() + Vec2::scale(size, mAnchorMax);
    return lo + Vec2::scale(hi - lo, mPivot);
}

Vec3 RectTransform::localPosition() const {
    Vec2 xy = anchorReference(parentRect()) + mAnchoredPosition;
    return {xy.x, xy.y, mLocalPosition.z};
}

void RectTransform::setLocalPosition(Vec3 position) {
    // Inverts localPosition(), so the stored value is relative to the anchors and the object still
    // follows later parent resizes.
    const Vec2 anchored = position.xy() - anchorReference(parentRect());
    if (anchored == mAnchoredPosition && position.z == mLocalPosition.z)
        return;
    mAnchoredPosition = anchored;
    mLocalPosition.z = position.z;
    markDirty();
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    Rect r = rect();
    const Mat4& m = localToWorldMatrix();
    out[0] = m.transformPoint({r.x, r.y, 0.0f});
    out[1] = m.transformPoint({r.x, r.yMax(), 0.0f});
    out[2] = m.transformPoint({r.xMax(), r.yMax(), 0.0f});
    out[3] = m.transformPoint({r.xMax(), r.y, 0.0f});
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    Rect p = parentRect();
    // For a parent 800 wide with an anchor span of 0.5, a requested size of 300 stores 300 - 400 =
    // -100.
    if (axis == Axis::Horizontal)
        mSizeDelta.x = size - p.width * (mAnchorMax.x - mAnchorMin.x);
    else
        mSizeDelta.y = size - p.height * (mAnchorMax.y - mAnchorMin.y);
    layoutChanged();
}

Vec2 RectTransform::localToNormalized(Vec2 localPoint) const {
    Rect r = rect();
    return {hasSize(r.width) ? (localPoint.x - r.x) / r.width : mPivot.x,
            hasSize(r.height) ? (localPoint.y - r.y) / r.height : mPivot.y};
}

Vec2 RectTransform::normalizedToLocal(Vec2 normalized) const {
    Rect r = rect();
    return {r.x + r.width * normalized.x, r.y + r.height * normalized.y};
}

void RectTransform::onParentChanged(Transform* oldParent, bool worldPositionStays,
                                    Vec3 worldPosition, Quat worldRotation, Vec3 worldScale) {
    // The parent link already points to the new parent, so the old rect has to come from
    // oldParent. Full-width anchors with delta -20 under 800 give 780; under a parent of 400 the
    // delta becomes 380, which is 780 again.
    if (worldPositionStays) {
        // Keep the rect's size: stretched anchors would otherwise resize it to the new parent.
        Rect before = rectOf(oldParent);
        Rect after = parentRect();
        Vec2 span = mAnchorMax - mAnchorMin;
        Vec2 size = Vec2::scale({before.width, before.height}, span) + mSizeDelta;
        mSizeDelta = size - Vec2::scale({after.width, after.height}, span);
    }
    Transform::onParentChanged(oldParent, worldPositionStays, worldPosition, worldRotation,
                               worldScale);
    layoutChanged();
}

void RectTransform::layoutChanged() {
    // Children laid out in this rect move with it; markDirty spreads to them.
    markDirty();
}

} // namespace engine
