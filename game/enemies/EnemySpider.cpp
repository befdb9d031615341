/*
 * Patrols and counts a timer down frame by frame; when it runs out, a net is spawned just below
 * the spider and the timer starts again.
 */
#include "game/enemies/EnemySpider.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace game {

void EnemySpider::Fields(eng::FieldSet& f) {
    EnemyBase::Fields(f);
    f("spiderFireTime", &EnemySpider::spiderFireTime)("spiderNetPrifab", &EnemySpider::spiderNetPrifab);
}

void EnemySpider::Start() {
    EnemyBase::Start();
    currentSpiderTime = spiderFireTime;
}

void EnemySpider::Update() {
    // Returning before the countdown means a frozen spider keeps its remaining wait.
    if (freeze) return Stand();
    Patrol();
    currentSpiderTime -= time().deltaTime();
    if (currentSpiderTime > 0) return;
    if (spiderNetPrifab) {
        const eng::Vec3 p = transform().position();
        scene().Instantiate(spiderNetPrifab, eng::Vec3{p.x, p.y - 0.3f, 0}, transform().rotation());
    }
    // Reset even without a prefab; any overshoot is dropped, so one frame leaves at most one net.
    currentSpiderTime = spiderFireTime;
}

}  // namespace game

