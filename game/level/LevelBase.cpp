#include "game/level/LevelBase.hpp"

#include "engine/anim/Animator.hpp"

namespace game {

void LevelBase::Fields(eng::FieldSet& f) {
    f("animator", &LevelBase::animator);
    f.method("LevelStartAnimationEnd", &LevelBase::LevelStartAnimationEnd);
}

void LevelBase::LevelStartAnimationEnd() {
    if (animator) animator->setEnabled(false);
}

}  // namespace game

