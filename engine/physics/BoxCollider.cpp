// Ray against an axis-aligned box: the slab test.
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

// Cuts the ray against the box's three pairs of faces and keeps the overlap of the three t ranges:
// the latest entry and the earliest exit. The axis of the latest entry gives the face and its
// normal. For a box of size 2 at the origin and a ray from x = -3 along +x, the range is 2 to 4,
// so t is 2 and the normal is (-1, 0, 0).
bool BoxCollider::raycastLocal(Vec3 origin, Vec3 direction, float maxT, float& t,
                               Vec3& localNormal) const {
    // The absolute value keeps lo below hi when a size is negative.
    Vec3 half{std::fabs(mSize.x) * 0.5f, std::fabs(mSize.y) * 0.5f, std::fabs(mSize.z) * 0.5f};
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {mCenter.x - half.x, mCenter.y - half.y, mCenter.z - half.z};
    const float hi[3] = {mCenter.x + half.x, mCenter.y + half.y, mCenter.z + half.z};
    float tMin = -INFINITY, tMax = INFINITY;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces would divide by nearly zero. It misses if it starts
        // outside them; otherwise this axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
        // Entering through the low face when moving up the axis, else through the high one.
        float enterSign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            enterSign = 1.0f;
        }
        // Strictly greater, so on an edge or corner the earlier axis supplies the normal.
        if (t1 > tMin) {
            tMin = t1;
            axis = i;
            sign = enterSign;
        }
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    if (axis < 0 || tMin < 0.0f || tMin > maxT)
        return false;
    t = tMin;
    localNormal = {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    return true;
}

} // namespace engine
