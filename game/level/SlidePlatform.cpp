#include "game/level/SlidePlatform.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "game/level/PlatformRules.hpp"

namespace game {

void SlidePlatform::Start() {
    isPlayerOnThisPlatform = false;
    if (auto* hero = scene().FindWithTag("Player")) TerrainRules::TakeHero(*hero, player, playerController);
    if (playerController) defPlayerSpeed = playerController->speed;
    PlatformRules::StartLoopIfEffectsOn(GetComponent<eng::AudioSource>());
}

void SlidePlatform::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    contacts_.Enter(*collision.collider);
    TryStand(collision);
}

// A touch that began at the side can end with him on top; and the ground's
// edge, while he still overlapped it, may have taken over his ground type.
void SlidePlatform::OnCollisionStay2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    TryStand(collision);
}

void SlidePlatform::TryStand(const eng::Collision2D& collision) {
    if (!PlatformRules::LandedOnTop(collision)) return;
    if (isPlayerOnThisPlatform && playerController->groundType == pushes_) return;
    PlatformRules::Stand(*this, *playerController, pushes_);
    isPlayerOnThisPlatform = true;
}

void SlidePlatform::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    if (contacts_.Exit(*collision.collider)) StepOff();
}

void SlidePlatform::OnDisable() {
    if (contacts_.Any() && playerController) StepOff();
    contacts_.Clear();
}

void SlidePlatform::StepOff() {
    // The hero's own speed comes back only when this conveyor had taken it;
    // a side touch leaves a net's or a slime's slow-down alone.
    if (isPlayerOnThisPlatform) playerController->speed = defPlayerSpeed;
    isPlayerOnThisPlatform = false;
    PlatformRules::Leave(*this, *playerController);
}

}  // namespace game

