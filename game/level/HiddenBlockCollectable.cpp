#include "game/level/HiddenBlockCollectable.hpp"

#include "game/core/SoundManager.hpp"

namespace game {

void HiddenBlockCollectable::Start() {
    // Taken in an earlier play and recorded: not in this one.
    if (const auto* taken = PickupRules::CurrentLevelCollectables(); taken && taken->hiddenBlock)
        PickupRules::RemoveParent(*this, true);
}

void HiddenBlockCollectable::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectHiddenBlock.Raise();
    PickupRules::PlaySound(&SoundManager::powerupCollect, 0.5f);
    PickupRules::RemoveParent(*this);
}

}  // namespace game

