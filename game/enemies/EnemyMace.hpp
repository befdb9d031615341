#pragma once
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace game {

// A spiked ball on a chain turning about its pivot, after a standstill.
class EnemyMace : public Enemy {
public:
    eng::Ref<eng::GameObject> rotateBody;
    int rotateSpeed = 90;  // degrees per second; positive turns clockwise on screen
    float delaySec = 0;
    bool isDelay = false;

    eng::Routine DelayMaceRotation();

    void OnEnable() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
