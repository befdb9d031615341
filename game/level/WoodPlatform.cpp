#include "game/level/WoodPlatform.hpp"

#include "engine/physics/Rigidbody2D.hpp"
#include "game/level/PlatformRules.hpp"

namespace game {

void StandingPlatform::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    contacts_.Enter(*collision.collider);
    TryStand(collision);
}

// A touch that began at the side can end with him on top; and the ground's
// edge, while he still overlapped it, may have taken over his ground type.
void StandingPlatform::OnCollisionStay2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    TryStand(collision);
}

void StandingPlatform::TryStand(const eng::Collision2D& collision) {
    if (!PlatformRules::LandedOnTop(collision)) return;
    if (standing_ && playerController->groundType == reports_ && playerController->isGroiundedOnPlatform) return;
    standing_ = true;
    PlatformRules::Stand(*this, *playerController, reports_);
}

void StandingPlatform::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    if (!contacts_.Exit(*collision.collider)) return;
    standing_ = false;
    PlatformRules::Leave(*this, *playerController);
}

void StandingPlatform::OnDisable() {
    if (contacts_.Any() && playerController) PlatformRules::Leave(*this, *playerController);
    standing_ = false;
    contacts_.Clear();
}

void WoodPlatform::Start() { rb = GetComponent<eng::Rigidbody2D>(); }

}  // namespace game

