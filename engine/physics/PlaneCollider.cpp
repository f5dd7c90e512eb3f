// Ray against the local xy plane, optionally bounded.
#include "engine/physics/PlaneCollider.h"

#include <cmath>

namespace engine {

// Solves origin.z + t * direction.z = mCenter.z for t, and rejects hits outside the optional
// rectangle.
bool PlaneCollider::raycastLocal(Vec3 origin, Vec3 direction, float maxT, float& t,
                                 Vec3& localNormal) const {
    if (std::fabs(direction.z) < 1e-12f)
        return false;
    float hitT = (mCenter.z - origin.z) / direction.z;
    if (hitT < 0.0f || hitT > maxT)
        return false;
    // Both sides must be positive for the bounds to apply, so a size of {4, 0} is still unbounded.
    if (mSize.x > 0.0f && mSize.y > 0.0f) {
        Vec3 p = origin + direction * hitT;
        if (std::fabs(p.x - mCenter.x) > mSize.x * 0.5f ||
            std::fabs(p.y - mCenter.y) > mSize.y * 0.5f)
            return false;
    }
    t = hitT;
    localNormal = {0, 0, -1};
    return true;
}

} // namespace engine
