/*
 * Walks an enemy along its floor by setting its horizontal speed each frame and turning it when
 * the probes find no ground or an obstacle. Update either stands (frozen) or patrols, and both go
 * through Footing, which switches the body's friction. The direction moveInput, -1 or 1, is shared
 * by the velocity, the wall probe and the turning. Start has to run first, because Patrol does
 * nothing without rb.
 */
#include "game/enemies/EnemyBase.hpp"

#include "engine/core/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace game {

namespace {
constexpr float kFloorProbe = 0.5f;
constexpr float kWallProbe = 0.1f;
}  // namespace

PathAhead ProbePathAhead(const eng::GameObject* groundDetection, float moveInput, eng::LayerMask mask) {
    // With no foot to probe from, the default answer (floor, no wall) lets the walker carry on.
    if (!groundDetection) return {};
    const eng::Vec2 from = groundDetection->transform.position().xy();
    return {bool(eng::Physics2D::of(*groundDetection).Raycast(from, {0, -1}, kFloorProbe, mask)),
            bool(eng::Physics2D::of(*groundDetection).Raycast(from, {moveInput, 0}, kWallProbe, mask))};
}

void TurnAtPathEnd(const PathAhead& ahead, eng::Transform& t, const eng::Rigidbody2D* rb, float& moveInput) {
    // At a ledge with a wall ahead, moveInput goes from -1 to 1 and back to -1 and the two half
    // turns make a full one, so the walker keeps its heading.
    if (!ahead.floor) TurnWalker(t, rb, moveInput);
    if (ahead.wall) TurnWalker(t, rb, moveInput);
}

void TurnWalker(eng::Transform& t, const eng::Rigidbody2D* rb, float& moveInput) {
    if (rb && rb->velocity().y < -0.1f) return;
    moveInput = moveInput == -1 ? 1.0f : -1.0f;
    t.Rotate({0, 180, 0});
}

void Footing::Walk(eng::GameObject& walker, bool walking) {
    if (!found_) {
        found_ = true;
        for (auto* c : walker.GetComponents<eng::Collider2D>())
            if (!c->isTrigger()) {
                collider_ = c;
                friction_ = c->friction();
                break;
            }
        // Pretends the opposite state was applied last, so the first call gets past the comparison
        // below and sets the friction.
        walking_ = !walking;
    }
    if (walking == walking_ || !collider_) return;
    walking_ = walking;
    collider_->setFriction(walking ? 0 : friction_);
}

void EnemyBase::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("speed", &EnemyBase::speed)("groundDetection", &EnemyBase::groundDetection)(
        "turnLayerMask", &EnemyBase::turnLayerMask);
    f.method("Flip", &EnemyBase::Flip);
}

void EnemyBase::Start() {
    moveInput = -1;
    rb = GetComponent<eng::Rigidbody2D>();
    // Replaces whatever value catchable held before Start.
    catchable = true;
}

void EnemyBase::Update() {
    if (freeze) return Stand();
    Patrol();
}

void EnemyBase::Stand() { footing_.Walk(gameObject(), false); }

void EnemyBase::Patrol() {
    if (!rb) return;
    footing_.Walk(gameObject(), true);
    // Standing still or stuck: lift off whatever holds it and turn.
    if (rb->velocity().magnitude() == 0) {
        transform().Translate({0, 0.1f, 0});
        // At zero velocity the falling check cannot block this turn, and it comes before
        // setVelocity so that the new direction applies in the same frame.
        Flip();
    }
    // Keeps the vertical speed, so a fall goes on undisturbed.
    rb->setVelocity({speed * moveInput, rb->velocity().y});
    if (!groundDetection) return;
    TurnAtPathEnd(ProbePathAhead(groundDetection.get(), moveInput, turnLayerMask), transform(), rb.get(), moveInput);
}

void EnemyBase::Flip() { TurnWalker(transform(), rb.get(), moveInput); }

}  // namespace game

