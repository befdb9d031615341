/*
 * Collisions only keep the list of touching colliders; FixedUpdate does the damage, so a hero who
 * stays in contact is checked again each step.
 */
#include "game/level/FallZone.hpp"

#include "game/level/TerrainRules.hpp"

namespace game {

using GroundType = PlayerController::PlayerGroundType;

void FallZone::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    contacts_.Enter(*collision.collider);
}

void FallZone::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    if (contacts_.Exit(*collision.collider)) TerrainRules::SetGroundType(*playerController, GroundType::NONE);
}

// Once per physics step while in contact, however many of the hero's
// colliders touch.
void FallZone::FixedUpdate() {
    if (!contacts_.Any() || !playerController) return;
    TerrainRules::SetGroundType(*playerController, GroundType::GROUND);
    if (!player || player->playerState == Player::PlayerState::SHIELD) return;
    PlayerLostLife.Raise();
    // The event's listener takes the life first: from 2 lives he is left with 1 and gets the
    // shield, from 1 he is left with 0 and gets none.
    if (player && player->numLives > 0) player->ActiveShield();
}

}  // namespace game

