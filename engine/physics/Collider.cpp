// World-space ray casts through the shape's local-space test.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace engine {

// Connects a component's life to the Physics list and turns world rays into local ones for the
// shape's own test. mRegistered pairs each add with one remove, and the destructor covers a
// collider destroyed while still enabled, which would leave a dangling pointer in the list.
Collider::~Collider() {
    if (mRegistered)
        Physics::remove(this);
}

void Collider::onEnable() {
    if (!mRegistered) {
        Physics::add(this);
        mRegistered = true;
    }
}

void Collider::onDisable() {
    if (mRegistered) {
        Physics::remove(this);
        mRegistered = false;
    }
}

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f))
        return false;
    Mat4 toLocal = transform().worldToLocalMatrix();
    Vec3 origin = toLocal.transformPoint(ray.origin);
    // Deliberately not normalised, so t means the same in both spaces. At scale 2 a unit direction
    // becomes 0.5 long, and a face 3 local units away gives t = 6, its world distance.
    Vec3 direction = toLocal.transformVector(ray.direction);
    float t = 0.0f;
    Vec3 localNormal;
    if (!raycastLocal(origin, direction, maxDistance, t, localNormal))
        return false;
    // Normals go back through the inverse transpose so non-uniform scale keeps them upright.
    Vec3 normal = toLocal.transposed().transformVector(localNormal).normalized();
    // Turns the normal against the ray, so callers can rely on the side it faces.
    if (Vec3::dot(normal, ray.direction) > 0.0f)
        normal = -normal;
    hit.point = ray.getPoint(t);
    hit.normal = normal;
    hit.distance = t;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

} // namespace engine
