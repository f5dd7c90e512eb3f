// The collider list and ray casts over it.
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace engine {

namespace {
// Holds the enabled colliders in the order they were added and casts rays by testing them one
// after another. Both casts filter by layer and active state first; one keeps the nearest hit, the
// other gathers and sorts all of them. The list does not own its pointers, so a collider must be
// removed before it dies.
std::vector<Collider*>& list() {
    static std::vector<Collider*> colliders;
    return colliders;
}

bool eligible(const Collider* c, uint32_t layerMask) {
    int layer = c->gameObject().layer();
    // The range is checked first because shifting a 32-bit value by a negative amount or by 32 and
    // more is undefined. Layer 3 with mask 8 passes: 8 >> 3 is 1.
    bool onMask = layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
    return onMask && c->isActiveAndEnabled();
}
} // namespace

void Physics::add(Collider* collider) {
    auto& l = list();
    // A collider listed twice would appear twice in raycastAll.
    if (std::find(l.begin(), l.end(), collider) == l.end())
        l.push_back(collider);
}

void Physics::remove(Collider* collider) {
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), collider), l.end());
}

const std::vector<Collider*>& Physics::colliders() {
    // This is the live list: adding or removing a collider while walking it invalidates the
    // iterators.
    return list();
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    bool found = false;
    float best = maxDistance;
    for (Collider* c : list()) {
        if (!eligible(c, layerMask))
            continue;
        RaycastHit h;
        // Each hit shortens the reach for the colliders after it. The first hit may lie exactly at
        // maxDistance; later ones must be strictly nearer, so on a tie the collider added first
        // wins.
        if (c->raycast(ray, best, h) && (!found || h.distance < best)) {
            hit = h;
            best = h.distance;
            found = true;
        }
    }
    return found;
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : list()) {
        RaycastHit h;
        if (eligible(c, layerMask) && c->raycast(ray, maxDistance, h))
            hits.push_back(h);
    }
    // The stable sort keeps hits at equal distance in the order their colliders were added.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

} // namespace engine
