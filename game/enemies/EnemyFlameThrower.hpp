#pragma once
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Animator;
}

namespace game {

// Shoots a flame along its own "up" every `fireTime` seconds, after a first delay.
class EnemyFlameThrower : public Enemy {
public:
    float fireTime = 5;
    float fireDelayTime = 0;
    float fireSpeedTime = 6;
    float fireDestroyDistance = 10;
    eng::PrefabRef firePrifab;
    eng::Ref<eng::GameObject> firePos;
    float currentFireTime = 0;
    eng::Ref<eng::Animator> anim;
    bool delayEnd = false;

    eng::Routine DelayFire();
    // The fire animation's last frame: the flame leaves the nozzle.
    void OnFireAnimationEnd();

    void OnEnable() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
