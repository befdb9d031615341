#include "game/level/Baloon.hpp"

#include "game/core/SoundManager.hpp"

namespace game {

void Baloon::Start() {
    // Taken in an earlier play and recorded: not in this one.
    if (const auto* taken = PickupRules::CurrentLevelCollectables(); taken && taken->balloon)
        PickupRules::RemoveParent(*this, true);
}

void Baloon::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectBaloon.Raise();
    PickupRules::PlaySound(&SoundManager::powerupCollect, 0.5f);
    PickupRules::RemoveParent(*this);
}

}  // namespace game

