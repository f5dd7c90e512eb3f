// A half-line: an origin and a unit direction. Ray casts measure distances along it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalized; a zero direction becomes +z.
    Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.normalized()) {
        if (direction.sqrLength() == 0.0f)
            direction = {0, 0, 1};
    }
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
