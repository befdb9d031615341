/*
 * Forwards physics queries and settings to the engine's PhysicsWorld, which is looked up at
 * construction and may be null. Without a world, queries come back empty, gravity reads as (0,
 * -9.81) and world settings are dropped, while layer pairs are still stored in Layers. Overlap
 * calls build a temporary Box2D shape for PhysicsWorld::overlap; ray calls go to its raycast
 * functions.
 */
#include "engine/physics/Physics2D.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace eng {

Physics2D::Physics2D(const Engine& engine) : world_(engine.system<PhysicsWorld>()) {}

Physics2D Physics2D::of(const GameObject& o) { return Physics2D(o.scene().engine()); }
Physics2D Physics2D::of(const Component& c) { return of(c.gameObject()); }

bool Physics2D::queriesHitTriggers() const { return !world_ || world_->queriesHitTriggers; }
void Physics2D::setQueriesHitTriggers(bool on) {
    if (world_) world_->queriesHitTriggers = on;
}

Vec2 Physics2D::gravity() {
    auto* w = world_;
    if (!w) return {0, -9.81f};
    b2Vec2 g = w->world().GetGravity();
    return {g.x, g.y};
}

void Physics2D::setGravity(Vec2 g) {
    if (auto* w = world_) w->world().SetGravity({g.x, g.y});
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    auto* w = world_;
    return w ? w->raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask) {
    auto* w = world_;
    return w ? w->raycastAll(origin, direction, distance, mask) : std::vector<RaycastHit2D>{};
}

// Uses the segment's length as the ray distance, so nothing past `end` is hit: (0, 0) to (3, 4)
// casts 5 units. Equal points give a zero direction, for which raycastAll returns nothing.
RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, uint32_t mask) {
    return Raycast(start, end - start, (end - start).magnitude(), mask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, uint32_t mask) {
    auto* w = world_;
    if (!w) return {};
    b2CircleShape s;
    // A negative radius is treated as 0, which makes this a point test.
    s.m_radius = std::max(radius, 0.0f);
    b2Transform xf;
    xf.Set({point.x, point.y}, 0);
    return w->overlap(s, xf, point, mask, false);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t mask) {
    auto* w = world_;
    if (!w) return nullptr;
    b2CircleShape s;
    s.m_radius = std::max(radius, 0.0f);
    b2Transform xf;
    xf.Set({point.x, point.y}, 0);
    auto r = w->overlap(s, xf, point, mask, true);
    return r.empty() ? nullptr : r.front();
}

namespace {
// Shared by both box queries; a null world or a size that is not positive finds nothing. SetAsBox
// takes half extents, so size (2, 1) is passed as 1 and 0.5, and the angle goes from degrees to
// radians.
std::vector<Collider2D*> box(PhysicsWorld* w, Vec2 point, Vec2 size, float angle, uint32_t mask, bool first) {
    if (!w || size.x <= 0 || size.y <= 0) return {};
    b2PolygonShape s;
    s.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    b2Transform xf;
    xf.Set({point.x, point.y}, angle * kDeg2Rad);
    return w->overlap(s, xf, point, mask, first);
}
}  // namespace

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, uint32_t mask) {
    auto r = box(world_, point, size, angle, mask, true);
    return r.empty() ? nullptr : r.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle, uint32_t mask) {
    return box(world_, point, size, angle, mask, false);
}

// The overlap test also accepts shapes whose thin Box2D skin or outline edge is merely touched, so
// each candidate must then pass colliderContainsPoint. All candidates are fetched because the
// first one may fail.
Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t mask) {
    auto* w = world_;
    if (!w) return nullptr;
    b2CircleShape s;
    s.m_radius = 0;
    b2Transform xf;
    xf.Set({point.x, point.y}, 0);
    for (Collider2D* c : w->overlap(s, xf, point, mask, false))
        if (w->colliderContainsPoint(*c, point)) return c;
    return nullptr;
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    auto* w = world_;
    if (w && a && b && a != b) w->setIgnore(*a, *b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    auto* w = world_;
    return w && a && b && w->ignored(*a, *b);
}

// Box2D remembers earlier filter decisions for existing contacts, so after the layer table changes
// every fixture is marked to be filtered again.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    Layers::setCollides(a, b, !ignore);
    if (world_) world_->refilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !Layers::collides(a, b); }

}  // namespace eng
