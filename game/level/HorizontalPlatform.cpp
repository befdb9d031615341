#include "game/level/HorizontalPlatform.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/level/PlatformRules.hpp"
#include "game/level/PlatformShape.hpp"

namespace game {

using GT = PlayerController::PlayerGroundType;

void HorizontalPlatform::Fields(eng::FieldSet& f) {
    f("speed", &HorizontalPlatform::speed)("posA", &HorizontalPlatform::posA)("posB", &HorizontalPlatform::posB)(
        "marks", &HorizontalPlatform::marks)("moveRight", &HorizontalPlatform::moveRight);
}

void HorizontalPlatform::Start() {
    isPlayerOnThisPlatform = false;
    if (auto* hero = scene().FindWithTag("Player")) TerrainRules::TakeHero(*hero, player, playerController);
    rb = GetComponent<eng::Rigidbody2D>();
    platformWidth = PlatformShape::Size(gameObject()).x;
    PlatformShape::MarksFromLine(marks, posA, posB, /*alongX=*/true);
    PlatformRules::StartLoopIfEffectsOn(GetComponent<eng::AudioSource>());
}

void HorizontalPlatform::Update() {
    if (!rb || !posA || !posB) return;
    const float x = transform().position().x;
    if (posB->transform.position().x < x + platformWidth / 2) moveRight = false;
    if (posA->transform.position().x > x - platformWidth / 2) moveRight = true;
    rb->setVelocity({moveRight ? speed : -speed, rb->velocity().y});
    if (isPlayerOnThisPlatform && playerController) playerController->platformVelocity = rb->velocity();
}

void HorizontalPlatform::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    contacts_.Enter(*collision.collider);
    TryStand(collision);
}

// A touch that began at the side can end with him on top; and the ground's
// edge, while he still overlapped it, may have taken over his ground type.
void HorizontalPlatform::OnCollisionStay2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    TryStand(collision);
}

void HorizontalPlatform::TryStand(const eng::Collision2D& collision) {
    if (!PlatformRules::LandedOnTop(collision)) return;
    if (isPlayerOnThisPlatform && playerController->groundType == GT::PLATFORM_HORIZONTAL) return;
    isPlayerOnThisPlatform = true;
    if (rb) playerController->platformVelocity = rb->velocity();
    PlatformRules::Stand(*this, *playerController, GT::PLATFORM_HORIZONTAL);
}

// Whatever side he touched, the end of the contact clears his ground type
// (the ground under him reports itself again in the next physics step).
void HorizontalPlatform::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    if (!contacts_.Exit(*collision.collider)) return;
    isPlayerOnThisPlatform = false;
    PlatformRules::Leave(*this, *playerController);
}

void HorizontalPlatform::OnDisable() {
    if (contacts_.Any() && playerController) PlatformRules::Leave(*this, *playerController);
    isPlayerOnThisPlatform = false;
    contacts_.Clear();
}

}  // namespace game

