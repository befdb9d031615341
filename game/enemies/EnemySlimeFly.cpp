/*
 * Adds a timed slime drop to the patrol of EnemyFlyer. Start and Update call the base versions
 * first, which find the body and move the fly, and then handle the drop timer.
 */
#include "game/enemies/EnemySlimeFly.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace game {

void EnemySlimeFly::Fields(eng::FieldSet& f) {
    EnemyFlyer::Fields(f);
    f("slimeFireTime", &EnemySlimeFly::slimeFireTime)("slimeFirePrifab", &EnemySlimeFly::slimeFirePrifab)(
        "slimeFirePos", &EnemySlimeFly::slimeFirePos);
}

void EnemySlimeFly::Start() {
    EnemyFlyer::Start();
    currentSlimeFireTime = slimeFireTime;
}

void EnemySlimeFly::Update() {
    EnemyFlyer::Update();
    // The base Update returns only from itself on a freeze, so the timer needs its own check.
    if (freeze) return;
    currentSlimeFireTime -= time().deltaTime();
    if (currentSlimeFireTime > 0) return;
    if (slimeFirePrifab && slimeFirePos) {
        const eng::Vec3 at = slimeFirePos->transform.position();
        scene().Instantiate(slimeFirePrifab, eng::Vec3{at.x, at.y, 0}, slimeFirePos->transform.rotation());
    }
    // Reloaded even when nothing could be created, so the next try waits a full period.
    currentSlimeFireTime = slimeFireTime;
}

}  // namespace game

