// What a ray cast found: where, how far along the ray, the surface normal there (facing the
// ray) and the collider.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr; // valid for the frame of the cast
    Transform* transform() const;
};

} // namespace engine
