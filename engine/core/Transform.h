// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy seen
// from the transform side. World matrices are cached and recomputed only when the transform or
// one of its ancestors changed (a dirty flag that spreads to the children).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {

class Transform : public Component {
  public:
    Transform() = default;

    const char* typeName() const override { return "Transform"; }

    virtual Vec3 localPosition() const { return mLocalPosition; }
    virtual void setLocalPosition(Vec3 position);
    Quat localRotation() const { return mLocalRotation; }
    void setLocalRotation(Quat rotation);
    Vec3 localEulerAngles() const { return mLocalRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return mLocalScale; }
    void setLocalScale(Vec3 scale);

    // World space.
    Vec3 position() const;
    void setPosition(Vec3 position);
    Quat rotation() const;
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    // World scale as far as a scale can describe it (exact without skew).
    Vec3 lossyScale() const;

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Mat4 localMatrix() const;
    Vec3 transformPoint(Vec3 point) const { return localToWorldMatrix().transformPoint(point); }
    Vec3 inverseTransformPoint(Vec3 point) const;
    Vec3 transformDirection(Vec3 direction) const { return rotation() * direction; }
    Vec3 inverseTransformDirection(Vec3 direction) const {
        return rotation().inverse() * direction;
    }
    Vec3 transformVector(Vec3 vector) const { return localToWorldMatrix().transformVector(vector); }
    Vec3 forward() const { return transformDirection(Vec3::forward()); }
    Vec3 up() const { return transformDirection(Vec3::up()); }
    Vec3 right() const { return transformDirection(Vec3::right()); }
    void translate(Vec3 delta) { setLocalPosition(localPosition() + delta); }

    // Hierarchy. A null parent makes the object a root of its scene. With worldPositionStays
    // the world position, rotation and scale are kept; without it the local values are, which
    // is what UI layouts want. Making an object its own ancestor is refused (logged).
    Transform* parent() const;
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    bool isChildOf(const Transform* ancestor) const;
    int childCount() const;
    // nullptr when out of range.
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // A child by slash path ("caption/close_button"), inactive children included; "" is this.
    Transform* find(std::string_view slashPath) const;

    // Bumped on every change to this transform or an ancestor; lets caches notice movement.
    unsigned long long changeStamp() const;

  protected:
    // Called when this transform's local values or an ancestor changed; spreads to children.
    void markDirty();
    // RectTransforms re-derive their position from the new parent's rect.
    virtual void onParentChanged(Transform* oldParent, bool worldPositionStays, Vec3 worldPosition,
                                 Quat worldRotation, Vec3 worldScale);
    Vec3 mLocalPosition;

  private:
    Quat mLocalRotation;
    Vec3 mLocalScale = Vec3::one();
    mutable Mat4 mWorld;
    mutable bool mDirty = true;
    mutable unsigned long long mStamp = 0;
};

} // namespace engine
