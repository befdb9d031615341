/*
 * Sets the hero's ground type on every new contact and resets it when the last of his colliders
 * has left.
 */
#include "game/level/Ground.hpp"

#include "engine/physics/Collision2D.hpp"
#include "game/level/TerrainRules.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

void Ground::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    // Enter's result is ignored, so a second collider arriving sets GROUND again even if another
    // surface changed it meanwhile.
    contacts_.Enter(*collision.collider);
    TerrainRules::SetGroundType(*playerController, PlayerController::PlayerGroundType::GROUND);
}

void Ground::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    if (contacts_.Exit(*collision.collider))
        TerrainRules::SetGroundType(*playerController, PlayerController::PlayerGroundType::NONE);
}

}  // namespace game

