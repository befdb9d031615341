/*
 * Keeps the hero controller's isPlayerInWater flag in step with the contacts between his colliders
 * and this trigger. Enter and exit events change the flag only when contacts_ reports that they
 * count, and disabling the water clears both.
 */
#include "game/level/Water.hpp"

#include "engine/core/Scene.hpp"
#include "game/core/SoundManager.hpp"
#include "game/level/PickupRules.hpp"
#include "game/level/TerrainRules.hpp"

namespace game {

void Water::Start() {
    if (auto* hero = scene().FindWithTag("Player")) playerController = hero->GetComponent<PlayerController>();
}

void Water::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TerrainRules::TakeHero(other.gameObject(), player_, playerController)) return;
    if (!contacts_.Enter(other)) return;
    // Tested before the flag is set: a hero already marked as in water makes no second splash.
    if (!playerController->isPlayerInWater) PickupRules::PlaySound(&SoundManager::waterSplash, 0.5f);
    playerController->isPlayerInWater = true;
}

void Water::OnTriggerExit2D(eng::Collider2D& other) {
    if (!TerrainRules::TakeHero(other.gameObject(), player_, playerController)) return;
    if (contacts_.Exit(other)) playerController->isPlayerInWater = false;
}

void Water::OnDisable() {
    // Water that goes away while the hero swims does not leave him swimming.
    if (contacts_.Any() && playerController) playerController->isPlayerInWater = false;
    contacts_.Clear();
}

}  // namespace game

