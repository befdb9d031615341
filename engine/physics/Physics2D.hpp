#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace eng {

class Component;
class Engine;
class GameObject;
class PhysicsWorld;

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

// World queries and settings of one engine's 2D physics world, reached from
// a component (Physics2D::of(*this)) or the engine. Without a physics system
// queries find nothing. Layer masks are bit sets of eng::Layers indices
// (Layers::GetMask).
class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    explicit Physics2D(const Engine& engine);
    static Physics2D of(const GameObject& o);
    static Physics2D of(const Component& c);

    // Whether queries report trigger colliders (default true).
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool on);

    Vec2 gravity();
    void setGravity(Vec2 g);

    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = Infinity,
                         uint32_t layerMask = DefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = Infinity,
                                         uint32_t layerMask = DefaultRaycastLayers);
    RaycastHit2D Linecast(Vec2 start, Vec2 end, uint32_t layerMask = DefaultRaycastLayers);

    Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = AllLayers);
    std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask = AllLayers);
    Collider2D* OverlapBox(Vec2 point, Vec2 size, float angle, uint32_t layerMask = AllLayers);
    std::vector<Collider2D*> OverlapBoxAll(Vec2 point, Vec2 size, float angle, uint32_t layerMask = AllLayers);
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = AllLayers);

    // Stops (or restores) contacts between two colliders; a current contact ends
    // with an exit on the next step.
    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB);

private:
    PhysicsWorld* world_;
};

}  // namespace eng
