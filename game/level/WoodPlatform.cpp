#include "game/level/WoodPlatform.hpp"

#include "engine/physics/Rigidbody2D.hpp"
#include "game/level/PlatformRules.hpp"

namespace game {

void StandingPlatform::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    contacts_.Enter(*collision.collider);
    if (PlatformRules::LandedOnTop(collision)) PlatformRules::Stand(*this, *playerController, reports_);
}

void StandingPlatform::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    if (contacts_.Exit(*collision.collider)) PlatformRules::Leave(*this, *playerController);
}

void StandingPlatform::OnDisable() {
    if (contacts_.Any() && playerController) PlatformRules::Leave(*this, *playerController);
    contacts_.Clear();
}

void WoodPlatform::Start() { rb = GetComponent<eng::Rigidbody2D>(); }

}  // namespace game

TAMBERLO_COMPONENT_NAMED(game::WoodPlatform, WoodPlatform);
TAMBERLO_COMPONENT_NAMED(game::WoodenSpikesPlatform, WoodenSpikesPlatform);
