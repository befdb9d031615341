/*
 * Passes pause and resume on to the freeze shared by the scene's enemies, and lets a closing
 * dialog resume them only if no other controller still holds them.
 */
#include "game/enemies/GameEnemyControler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "game/enemies/Enemy.hpp"

namespace game {

void GameEnemyControler::Fields(eng::FieldSet& f) {
    f.method("PauseLevelObjects", &GameEnemyControler::PauseLevelObjects)
        .method("ResumeLevelObjects", &GameEnemyControler::ResumeLevelObjects);
}

void GameEnemyControler::PauseLevelObjects() {
    Enemy::FreezeAll(scene());
}

void GameEnemyControler::ResumeLevelObjects() {
    Enemy::UnFreezeAll(scene());
}

// Leaves itself out, so a dialog may ask while it still reports holding; one already being
// destroyed no longer counts.
bool GameEnemyControler::AnotherHoldsEnemiesFrozen() const {
    for (auto* c : scene().FindObjectsOfType<GameEnemyControler>())
        if (c != this && c->HoldsEnemiesFrozen() && !c->gameObject().isDestroying()) return true;
    return false;
}

void GameEnemyControler::ResumeLevelObjectsUnlessHeld() {
    if (!AnotherHoldsEnemiesFrozen()) ResumeLevelObjects();
}

}  // namespace game

