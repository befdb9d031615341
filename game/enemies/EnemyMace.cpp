/*
 * Turns rotateBody at a steady rate once the start delay is over. OnEnable launches
 * DelayMaceRotation, and Update waits on the isDelay flag which that routine sets and clears.
 */
#include "game/enemies/EnemyMace.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace game {

void EnemyMace::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("rotateBody", &EnemyMace::rotateBody)("rotateSpeed", &EnemyMace::rotateSpeed)("delaySec", &EnemyMace::delaySec);
}

// Every activation stands the mace still again for its delay.
void EnemyMace::OnEnable() {
    if (freeze) UnFreeze();
    StartCoroutine(DelayMaceRotation());
}

eng::Routine EnemyMace::DelayMaceRotation() {
    isDelay = true;
    co_await eng::WaitForSeconds{delaySec};
    isDelay = false;
}

void EnemyMace::Update() {
    if (freeze || isDelay || !rotateBody) return;
    eng::Transform& body = rotateBody->transform;
    // The default 90 over a frame of 0.02 seconds gives a turn of -1.8 degrees.
    const float degrees = -float(rotateSpeed) * time().deltaTime();
    body.setRotation(eng::Quat::Euler(0, 0, degrees) * body.rotation());
}

}  // namespace game

