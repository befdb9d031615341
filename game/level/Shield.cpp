#include "game/level/Shield.hpp"

#include "game/core/SoundManager.hpp"

namespace game {

void Shield::Start() {
    // Taken in an earlier play and recorded: not in this one.
    if (const auto* taken = PickupRules::CurrentLevelCollectables(); taken && taken->shield)
        PickupRules::RemoveParent(*this, true);
}

void Shield::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectShield.Raise();
    PickupRules::PlaySound(&SoundManager::powerupCollect, 0.5f);
    PickupRules::RemoveParent(*this);
}

}  // namespace game

