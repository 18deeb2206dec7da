#pragma once
// Scene queries against the physics world of the current World: ray casts with layer masks.

#include <cstdint>
#include <limits>

#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// What a ray hit. The pointers are good until the next frame's destruction; keep Refs beyond that.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    /// Every layer but "Ignore Raycast" (2).
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Whether queries asking for QueryTriggerInteraction::UseGlobal see triggers.
    static inline bool queriesHitTriggers = true;

    /// The nearest collider the ray meets within `maxDistance`, among enabled colliders on active
    /// objects whose layer is in `layerMask`. A collider the ray starts inside is not hit. Queries see
    /// colliders as of the last physics step (removals at once). False when nothing is hit.
    static bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray, maxDistance, layerMask, hit, triggers);
    }
};

}  // namespace engine
