#pragma once
#include <span>

#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Animator;
}

namespace game {

// A biting plant: turns to face the hero while he is near and snaps at him.
class EnemyBiteHerb : public Enemy {
public:
    enum class HerbDirection { LEFT = 0, RIGHT = 1 };

    float distanceToAttack = 3;

    eng::Ref<eng::GameObject> player;
    bool isAttacking = false;
    bool previousIsNear = false;
    eng::Ref<eng::Animator> anim;
    HerbDirection herbDirection = HerbDirection::LEFT;
    HerbDirection prevHerbDirection = HerbDirection::LEFT;

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

private:
    void Face(HerbDirection direction);
};

std::span<const char* const> enumNames(EnemyBiteHerb::HerbDirection);

}  // namespace game
