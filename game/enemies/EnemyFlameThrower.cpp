/*
 * Plays a fire animation at a fixed period and releases a flame when that animation reports back.
 * OnEnable starts the delay, DelayFire opens the gate delayEnd, and Update counts down and raises
 * the "fire" flag. The flame itself is created in OnFireAnimationEnd, which also lowers the flag
 * again.
 */
#include "game/enemies/EnemyFlameThrower.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "game/enemies/FlameThrowerFire.hpp"

namespace game {

void EnemyFlameThrower::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("fireTime", &EnemyFlameThrower::fireTime)("fireDelayTime", &EnemyFlameThrower::fireDelayTime)(
        "fireSpeedTime", &EnemyFlameThrower::fireSpeedTime)("fireDestroyDistance", &EnemyFlameThrower::fireDestroyDistance)(
        "firePrifab", &EnemyFlameThrower::firePrifab)("firePos", &EnemyFlameThrower::firePos);
    f.method("OnFireAnimationEnd", &EnemyFlameThrower::OnFireAnimationEnd);
}

// Every activation starts the delay and the period over; a thrower that was
// switched off during a freeze comes back unfrozen.
void EnemyFlameThrower::OnEnable() {
    currentFireTime = fireTime;
    anim = GetComponent<eng::Animator>();
    delayEnd = false;
    if (freeze) UnFreeze();
    StartCoroutine(DelayFire());
}

eng::Routine EnemyFlameThrower::DelayFire() {
    co_await eng::WaitForSeconds{fireDelayTime};
    delayEnd = true;
}

void EnemyFlameThrower::Update() {
    // The period does not run during the delay, so the first animation starts after both: a delay
    // of 2 and a fireTime of 5 give about 7 seconds.
    if (freeze || !delayEnd) return;
    // The countdown runs on while the fire animation plays.
    currentFireTime -= time().deltaTime();
    if (currentFireTime <= 0) {
        if (anim) anim->SetBool("fire", true);
        currentFireTime = fireTime;
    }
}

void EnemyFlameThrower::OnFireAnimationEnd() {
    // Cleared before the prefab check, so the animation flag drops even when there is no flame to
    // create.
    if (anim) anim->SetBool("fire", false);
    if (!firePrifab) return;
    eng::Vec3 at = firePos ? firePos->transform.position() : transform().position();
    at.z = 0;
    eng::GameObject* flame = scene().Instantiate(firePrifab, at, transform().rotation());
    // The thrower's own settings replace those of the new flame; a prefab without this component
    // is still created but keeps its own values.
    if (auto* fire = flame ? flame->GetComponent<FlameThrowerFire>() : nullptr) {
        fire->fireSpeed = fireSpeedTime;
        fire->destroyDistance = fireDestroyDistance;
    }
}

}  // namespace game

