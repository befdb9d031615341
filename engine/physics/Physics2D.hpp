#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace eng {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// World queries and settings of the 2D physics world of the current engine.
// Layer masks are bit sets of eng::Layers indices (Layers::GetMask).
struct Physics2D {
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Whether queries report trigger colliders (default true).
    static bool queriesHitTriggers;
    // Whether a ray starting inside a collider hits it at its origin (default true);
    // such a hit has distance 0 and the normal opposite to the ray.
    static bool queriesStartInColliders;

    static Vec2 gravity();
    static void setGravity(Vec2 g);

    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                                uint32_t layerMask = DefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                                uint32_t layerMask = DefaultRaycastLayers);
    static RaycastHit2D Linecast(Vec2 start, Vec2 end, uint32_t layerMask = DefaultRaycastLayers);

    static Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask = AllLayers);
    static Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, uint32_t layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle, uint32_t layerMask = AllLayers);
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = AllLayers);

    // Stops (or restores) contacts between two colliders; a current contact ends
    // with an exit on the next step.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace eng
