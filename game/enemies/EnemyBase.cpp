#include "game/enemies/EnemyBase.hpp"

#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace game {

namespace {
constexpr float kFloorProbe = 0.5f;
constexpr float kWallProbe = 0.1f;
}  // namespace

void EnemyBase::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("speed", &EnemyBase::speed)("groundDetection", &EnemyBase::groundDetection)(
        "turnLayerMask", &EnemyBase::turnLayerMask);
    f.method("Flip", &EnemyBase::Flip);
}

void EnemyBase::Start() {
    moveInput = -1;
    rb = GetComponent<eng::Rigidbody2D>();
    catchable = true;
}

void EnemyBase::Update() {
    if (freeze) return;
    Patrol();
}

void EnemyBase::Patrol() {
    if (!rb) return;
    // Standing still or stuck: lift off whatever holds it and turn.
    if (rb->velocity().magnitude() == 0) {
        transform().Translate({0, 0.1f, 0});
        Flip();
    }
    rb->setVelocity({speed * moveInput, rb->velocity().y});
    if (!groundDetection) return;
    const eng::Vec2 from = groundDetection->transform.position().xy();
    const auto floor = eng::Physics2D::Raycast(from, {0, -1}, kFloorProbe, turnLayerMask);
    const auto wall = eng::Physics2D::Raycast(from, {moveInput, 0}, kWallProbe, turnLayerMask);
    if (!floor) Flip();
    if (wall) Flip();
}

void EnemyBase::Flip() {
    if (rb && rb->velocity().y < -0.1f) return;  // falling: the probes mean nothing
    moveInput = moveInput == -1 ? 1.0f : -1.0f;
    transform().Rotate({0, 180, 0});
}

}  // namespace game

TAMBERLO_COMPONENT_NAMED(game::EnemyBase, EnemyBase);
