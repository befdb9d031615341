/*
 * Spins a blade and carries the saw from waypoint to waypoint by writing its position directly.
 * Update first deals with a freeze, then turns the blade, then hands over to MoveCircle or
 * MoveLine. Both use StepTowardWaypoint for the movement and choose the next waypointIndex only
 * when it reports arrival.
 */
#include "game/enemies/EnemyCircularSaw.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/AmbientMotion.hpp"

namespace game {

void EnemyCircularSaw::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("isCircleMoving", &EnemyCircularSaw::isCircleMoving)("isStatic", &EnemyCircularSaw::isStatic)(
        "speedMoving", &EnemyCircularSaw::speedMoving)("speedRotate", &EnemyCircularSaw::speedRotate)(
        "waypoints", &EnemyCircularSaw::waypoints)("bodyTransform", &EnemyCircularSaw::bodyTransform)(
        "rorateLeft", &EnemyCircularSaw::rorateLeft);
}

void EnemyCircularSaw::Start() {
    moveRight = false;
    catchable = false;
    rb = GetComponent<eng::Rigidbody2D>();
}

void EnemyCircularSaw::Update() {
    if (freeze) {
        if (rb && (rb->velocity().x != 0 || rb->velocity().y != 0)) rb->setVelocity({0, 0});
        return;
    }
    if (bodyTransform) {
        eng::Transform& blade = bodyTransform->transform;
        // At speedRotate 300 and a frame of 0.02 seconds the blade turns 6 degrees; a rorateLeft
        // of -1 reverses the turn.
        const float degrees = speedRotate * float(rorateLeft) * time().deltaTime();
        blade.setRotation(eng::Quat::Euler(0, 0, degrees) * blade.rotation());
    }
    // Tested after the spin, so a static saw still turns its blade.
    if (isStatic) return;
    if (isCircleMoving) MoveCircle();
    else MoveLine();
}

bool EnemyCircularSaw::StepTowardWaypoint() {
    const eng::GameObject* target = waypoints[size_t(waypointIndex)].get();
    if (!target) return false;  // a removed waypoint holds the saw where it is
    const eng::Vec3 t = target->transform.position();
    eng::Vec3 p = transform().position();
    const eng::Vec2 next = ambient::StepToward(p.xy(), t.xy(), speedMoving * time().deltaTime());
    p = {next.x, next.y, 0};
    transform().setPosition(p);
    // Reached only when all three coordinates agree: a waypoint off the play
    // plane (z != 0) is never reached and the saw rests below it.
    return ambient::Reached(p, t);
}

void EnemyCircularSaw::MoveCircle() {
    // An empty list or an index outside it leaves the saw in place, and this keeps the waypoint
    // lookup in range.
    if (waypointIndex < 0 || waypointIndex >= int(waypoints.size())) return;
    if (!StepTowardWaypoint()) return;
    waypointIndex += 1;
    rorateLeft = -1;
    // With three waypoints the index runs 0, 1, 2, 0. The spin is -1 after reaching the first two
    // and returns to 1 after the last.
    if (waypointIndex == int(waypoints.size())) {
        waypointIndex = 0;
        rorateLeft = 1;
    }
}

void EnemyCircularSaw::MoveLine() {
    const int count = int(waypoints.size());
    if (waypointIndex < 0 || waypointIndex >= count) return;
    if (StepTowardWaypoint()) {
        // Counting up wraps from the last waypoint to 0, and counting down wraps from 0 to the
        // last, so the index stays valid even with a single waypoint.
        if (moveRight) waypointIndex = waypointIndex + 1 < count ? waypointIndex + 1 : 0;
        else waypointIndex = waypointIndex > 0 ? waypointIndex - 1 : count - 1;
    }
    // Checked every step, reached or not: leaving waypoint 0 always goes up.
    if (waypointIndex == 0) moveRight = true;
}

}  // namespace game

