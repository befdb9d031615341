/*
 * Removes the chest at the start if the level's record has it as taken; otherwise a touch raises
 * the event, stores the chest's id on the player and removes the parent.
 */
#include "game/level/Chest.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/player/Player.hpp"

namespace game {

void Chest::Fields(eng::FieldSet& f) { f("chestTypeDefData", &Chest::chestTypeDefData); }

void Chest::Start() {
    if (const auto* taken = PickupRules::CurrentLevelCollectables(); taken && taken->chest)
        PickupRules::RemoveParent(*this, true);
    else if (!chestTypeDefData)
        eng::log::error("Chest \"" + gameObject().name + "\" has no chestTypeDefData; taking it gives no chest");
}

void Chest::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    // Raised first: listeners still see the hero's previous chest.
    PlayerCollectChest.Raise();
    // Searches upwards from the collider, so a hit on a child still finds the player. Without
    // chest data his previous id stays.
    if (auto* player = other.gameObject().GetComponentInParent<Player>(); player && chestTypeDefData)
        player->collectedChestID = chestTypeDefData->chestId;
    PickupRules::RemoveParent(*this);
}

}  // namespace game

