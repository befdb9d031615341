#include "game/enemies/Enemy.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Scene.hpp"
#include "game/level/Freeze.hpp"

namespace game {

void Enemy::Fields(eng::FieldSet& f) {
    f("catchable", &Enemy::catchable)("destroyParent", &Enemy::destroyParent)("freeze", &Enemy::freeze);
    f.method("Freeze", &Enemy::Freeze).method("UnFreeze", &Enemy::UnFreeze);
}

void Enemy::SetAnimatorEnabled(bool on) {
    if (auto* anim = GetComponent<eng::Animator>()) anim->setEnabled(on);
}

void Enemy::Freeze() {
    freeze = true;
    SetAnimatorEnabled(false);
}

void Enemy::UnFreeze() {
    freeze = false;
    SetAnimatorEnabled(true);
}

void Enemy::OnEnable() {
    const game::Freeze* power = scene().FindObjectOfType<game::Freeze>();
    if (freeze && !power) UnFreeze();
    else if (!freeze && power && power->isFreezeActive && power->freezeTime > 0) Freeze();
}

}  // namespace game

TAMBERLO_COMPONENT_NAMED(game::Enemy, Enemy);
