// The transform of interface elements: a rectangle placed by anchors in its parent's rectangle.
// The anchors pick a region of the parent's rect (a point when min == max), sizeDelta grows it,
// the pivot is the rect's own origin and anchoredPosition moves the pivot from the anchor
// reference point. The local position follows the parent's rect, so resizing a parent lays out
// its children. Under a plain Transform (or no parent) the parent rect is zero-size at the
// origin; the Canvas sets its own size to the screen.
#pragma once

#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const char* typeName() const override { return "RectTransform"; }

    Vec2 anchorMin() const { return mAnchorMin; }
    void setAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return mAnchorMax; }
    void setAnchorMax(Vec2 v);
    Vec2 pivot() const { return mPivot; }
    void setPivot(Vec2 v);
    Vec2 sizeDelta() const { return mSizeDelta; }
    void setSizeDelta(Vec2 v);
    Vec2 anchoredPosition() const { return mAnchoredPosition; }
    void setAnchoredPosition(Vec2 v);
    // Offsets of the rect's lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 v);

    // The rect in local space, relative to the pivot.
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void worldCorners(Vec3 out[4]) const;
    // Sets the size along one axis keeping the anchors (sizeDelta absorbs the difference).
    void setSizeWithCurrentAnchors(Axis axis, float size);
    // A local point as a fraction of the rect (0..1 inside); the pivot when the rect has no
    // size on an axis, so a minimized window does not divide by zero.
    Vec2 localToNormalized(Vec2 localPoint) const;
    Vec2 normalizedToLocal(Vec2 normalized) const;

    // The parent's rect in the parent's local space (zero-size at the origin under a plain
    // Transform or at the root).
    Rect parentRect() const;

    // x and y follow from the anchors and the parent's rect; z is kept as set.
    Vec3 localPosition() const override;
    void setLocalPosition(Vec3 position) override;

  protected:
    void onParentChanged(Transform* oldParent, bool worldPositionStays, Vec3 worldPosition,
                         Quat worldRotation, Vec3 worldScale) override;

  private:
    // A change of this rect moves the children laid out in it.
    void layoutChanged();
    Vec2 anchorReference(const Rect& parent) const;

    Vec2 mAnchorMin{0.5f, 0.5f};
    Vec2 mAnchorMax{0.5f, 0.5f};
    Vec2 mPivot{0.5f, 0.5f};
    Vec2 mSizeDelta{100.0f, 100.0f};
    Vec2 mAnchoredPosition;
};

} // namespace engine
