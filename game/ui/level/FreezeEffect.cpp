/*
 * Counts freezeEffectTime down by each frame's time and fires the "hide" trigger once when it
 * reaches zero; a time left at 0 therefore hides the overlay on the first update.
 */
#include "game/ui/level/FreezeEffect.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace game {

void FreezeEffect::Fields(eng::FieldSet& f) { f("freezeEffectTime", &FreezeEffect::freezeEffectTime); }

void FreezeEffect::Start() { isFreezeActive = true; }

void FreezeEffect::Update() {
    if (!isFreezeActive) return;
    freezeEffectTime -= time().deltaTime();
    if (freezeEffectTime > 0) return;
    isFreezeActive = false;
    if (auto* anim = GetComponent<eng::Animator>()) anim->SetTrigger("hide");
}

}  // namespace game

