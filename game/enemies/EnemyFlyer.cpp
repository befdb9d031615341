/*
 * Patrols by setting horizontal velocity: passing posB turns the flyer left, passing posA turns it
 * right, and between the marks it keeps its direction. Start must find the body first, since
 * Update does nothing without it.
 */
#include "game/enemies/EnemyFlyer.hpp"

#include "engine/core/Registry.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace game {

void EnemyFlyer::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("speed", &EnemyFlyer::speed)("posA", &EnemyFlyer::posA)("posB", &EnemyFlyer::posB);
    f.method("Flip", &EnemyFlyer::Flip);
}

void EnemyFlyer::Start() {
    moveRight = false;
    flip = false;
    catchable = true;
    destroyParent = true;  // the whole flyer with its marks goes when collected
    rb = GetComponent<eng::Rigidbody2D>();
}

void EnemyFlyer::Update() {
    if (!rb) return;
    if (freeze) {
        // Compares the squared length, so 1e-10 means a speed of 0.00001; slower drift is left
        // alone.
        if (rb->velocity().sqrMagnitude() >= 1e-10f) rb->setVelocity({0, 0});
        return;
    }
    const float x = transform().position().x;
    if (posB && x > posB->transform.position().x) moveRight = false;
    if (posA && x < posA->transform.position().x) moveRight = true;
    rb->setVelocity({moveRight ? speed : -speed, rb->velocity().y});
    // Both flags start false, so the picture is expected to face left at first and turns only when
    // the direction changes.
    if (flip != moveRight) {
        Flip();
        flip = moveRight;
    }
}

void EnemyFlyer::Flip() { transform().Rotate({0, 180, 0}); }

}  // namespace game
