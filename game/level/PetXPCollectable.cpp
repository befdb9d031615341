/*
 * Gives the selected amount of experience through a static event, once per level. Start hides and
 * removes the treat at once when the level's record already has it.
 */
#include "game/level/PetXPCollectable.hpp"
#include "engine/core/Registry.hpp"

namespace game {

void PetXPCollectable::Fields(eng::FieldSet& f) { f("xpAmount", &PetXPCollectable::xpAmount); }

void PetXPCollectable::Start() {
    if (const auto* taken = PickupRules::CurrentLevelCollectables(); taken && taken->petXP)
        PickupRules::RemoveSelf(*this, true);
}

void PetXPCollectable::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectPetXP.Raise(xpAmount);
    PickupRules::RemoveSelf(*this);
}

}  // namespace game

