// Ray casts against every active collider.
#pragma once

#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;

class Physics {
  public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    static constexpr uint32_t ALL_LAYERS = 0xffffffffu;

    // The nearest hit within maxDistance on the layers in layerMask (bit n: layer n).
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        uint32_t layerMask = ALL_LAYERS);
    // Every hit, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                              uint32_t layerMask = ALL_LAYERS);

    // Colliders register themselves while active and enabled.
    static void add(Collider* collider);
    static void remove(Collider* collider);
    static const std::vector<Collider*>& colliders();
};

} // namespace engine
