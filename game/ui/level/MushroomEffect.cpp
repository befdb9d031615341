/*
 * Counts the overlay's remaining time down by the frame time and triggers its hide animation when
 * it reaches zero.
 */
#include "game/ui/level/MushroomEffect.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace game {

void MushroomEffect::Fields(eng::FieldSet& f) { f("mushroomEffectTime", &MushroomEffect::mushroomEffectTime); }

void MushroomEffect::Start() { isBadMushroomActive = true; }

void MushroomEffect::Update() {
    if (!isBadMushroomActive) return;
    mushroomEffectTime -= time().deltaTime();
    if (mushroomEffectTime > 0) return;
    // Cleared before the trigger, so that later frames return early and "hide" is sent once.
    isBadMushroomActive = false;
    if (auto* anim = GetComponent<eng::Animator>()) anim->SetTrigger("hide");
}

}  // namespace game

