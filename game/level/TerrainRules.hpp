#pragma once
#include "engine/core/Object.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game::TerrainRules {

// For a contact of the hero ("Player" tag): his components, kept in the
// zone's fields. False for anything else.
inline bool TakeHero(eng::GameObject& other, eng::Ref<Player>& player, eng::Ref<PlayerController>& controller) {
    if (!other.CompareTag("Player")) return false;
    if (!controller || &controller->gameObject() != &other) {
        controller = other.GetComponentInParent<PlayerController>();
        player = other.GetComponentInParent<Player>();
    }
    return bool(controller);
}
inline bool TakeHero(const eng::Collision2D& c, eng::Ref<Player>& player, eng::Ref<PlayerController>& controller) {
    return c.gameObject && c.collider && TakeHero(*c.gameObject, player, controller);
}

// A hero caught in a flying bubble keeps floating whatever he touches.
inline void SetGroundType(PlayerController& controller, PlayerController::PlayerGroundType type) {
    if (controller.groundType != PlayerController::PlayerGroundType::IN_FLY_BUBBLE) controller.groundType = type;
}

}  // namespace game::TerrainRules
