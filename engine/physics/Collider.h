// Base of the shapes ray casts test. An active, enabled collider takes part in
// Physics::raycast; shapes are given in the object's local space and follow its transform
// (position, rotation and scale).
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <limits>

namespace engine {

class Collider : public Component {
  public:
    ~Collider() override;
    void onEnable() override;
    void onDisable() override;

    // The nearest hit along the ray within maxDistance. A ray starting inside a solid shape
    // does not hit it.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

  protected:
    // The same in local space: the ray's direction is not unit length there, but distances
    // in t are world distances because the world ray's direction is.
    virtual bool raycastLocal(Vec3 origin, Vec3 direction, float maxT, float& t,
                              Vec3& localNormal) const = 0;

  private:
    bool mRegistered = false;
};

} // namespace engine
