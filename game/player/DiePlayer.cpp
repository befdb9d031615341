/*
 * Raises DieAnimationEnd when the death animation calls in, and only then destroys the object it
 * sits on.
 */
#include "game/player/DiePlayer.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"

namespace game {

void DiePlayer::Fields(eng::FieldSet& f) { f.method("OnPlayerDieAnimationEnd", &DiePlayer::OnPlayerDieAnimationEnd); }

void DiePlayer::OnPlayerDieAnimationEnd() {
    DieAnimationEnd.Raise();
    scene().Destroy(&gameObject());
}

}  // namespace game

