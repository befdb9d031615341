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
    // Any running freeze counts, also behind a pickup still waiting in the level.
    if (freeze && !scene().FindObjectOfType<game::Freeze>()) UnFreeze();
    else if (!freeze && game::Freeze::Running(scene())) Freeze();
}

}  // namespace game

TAMBERLO_COMPONENT_NAMED(game::Enemy, Enemy);
