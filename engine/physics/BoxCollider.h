// A box collider: an axis-aligned box in local space (centre and size).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    const char* typeName() const override { return "BoxCollider"; }

    Vec3 center() const { return mCenter; }
    void setCenter(Vec3 center) { mCenter = center; }
    Vec3 size() const { return mSize; }
    void setSize(Vec3 size) { mSize = size; }

  protected:
    bool raycastLocal(Vec3 origin, Vec3 direction, float maxT, float& t,
                      Vec3& localNormal) const override;

  private:
    Vec3 mCenter;
    Vec3 mSize = Vec3::one();
};

} // namespace engine
