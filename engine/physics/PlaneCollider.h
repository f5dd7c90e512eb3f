// A flat collider in the local xy plane (the board plane: tiles lie in it and the camera looks
// at it along +z), through `center`. Hit from either side. A zero size is unbounded; otherwise
// the plane is a rectangle of that size around the centre.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class PlaneCollider : public Collider {
  public:
    const char* typeName() const override { return "PlaneCollider"; }

    Vec3 center() const { return mCenter; }
    void setCenter(Vec3 center) { mCenter = center; }
    Vec2 size() const { return mSize; }
    void setSize(Vec2 size) { mSize = size; }

  protected:
    bool raycastLocal(Vec3 origin, Vec3 direction, float maxT, float& t,
                      Vec3& localNormal) const override;

  private:
    Vec3 mCenter;
    Vec2 mSize;
};

} // namespace engine
