#include "game/level/VerticalPlatform.hpp"

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/level/PlatformRules.hpp"
#include "game/level/PlatformShape.hpp"

namespace game {

using GT = PlayerController::PlayerGroundType;

void VerticalPlatform::Fields(eng::FieldSet& f) {
    f("speed", &VerticalPlatform::speed)("posA", &VerticalPlatform::posA)("posB", &VerticalPlatform::posB)(
        "marks", &VerticalPlatform::marks)("moveUp", &VerticalPlatform::moveUp);
}

void VerticalPlatform::Start() {
    if (auto* hero = scene().FindWithTag("Player")) TerrainRules::TakeHero(*hero, player, playerController);
    rb = GetComponent<eng::Rigidbody2D>();
    platformHeight = PlatformShape::Size(gameObject()).y;
    PlatformShape::MarksFromLine(marks, posA, posB, /*alongX=*/false);
    PlatformRules::StartLoopIfEffectsOn(GetComponent<eng::AudioSource>());
}

void VerticalPlatform::Update() {
    if (!rb || !posA || !posB) return;
    const float y = transform().position().y;
    if (posA->transform.position().y < y + platformHeight / 2) moveUp = false;
    if (posB->transform.position().y > y - platformHeight / 2) moveUp = true;
    rb->setVelocity({rb->velocity().x, moveUp ? speed : -speed});
}

// The lift takes the hero standing on it along up and down: at a turn he
// would otherwise fly on for a moment and land again (a hop every trip).
// A jump of his own is left alone.
void VerticalPlatform::FixedUpdate() {
    if (!carrying_ || !rb || !playerController || !playerController->rb) return;
    PlayerController& pc = *playerController;
    if (pc.groundType == GT::IN_FLY_BUBBLE || pc.numJumps > 0 || pc.jumpPressed) return;
    eng::Vec2 v = pc.rb->velocity();
    pc.rb->setVelocity({v.x, rb->velocity().y});
}

void VerticalPlatform::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    contacts_.Enter(*collision.collider);
    TurnBackOverHero(collision);
    TryStand(collision);
}

// A touch that began at the side can end with him on top; and the ground's
// edge, while he still overlapped it, may have taken over his ground type.
void VerticalPlatform::OnCollisionStay2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    TurnBackOverHero(collision);
    TryStand(collision);
}

// Coming down onto a hero below it (in the pit it sinks into) the lift goes
// back up: a kinematic body would press him into the ground, where he can
// neither walk nor jump. One beside it, at the pit's edge, is not under it.
void VerticalPlatform::TurnBackOverHero(const eng::Collision2D& collision) {
    if (moveUp || collision.contactCount() == 0 || collision.GetContact(0).normal.y <= 0.5f) return;
    const float halfWidth = PlatformShape::Size(gameObject()).x / 2;
    if (std::fabs(collision.collider->transform().position().x - transform().position().x) >= halfWidth) return;
    moveUp = true;
    if (rb) rb->setVelocity({rb->velocity().x, speed});
}

void VerticalPlatform::TryStand(const eng::Collision2D& collision) {
    if (!PlatformRules::LandedOnTop(collision)) return;
    if (carrying_ && playerController->groundType == GT::PLATFORM_VERTICAL) return;
    carrying_ = true;
    PlatformRules::Stand(*this, *playerController, GT::PLATFORM_VERTICAL);
}

void VerticalPlatform::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!TerrainRules::TakeHero(collision, player, playerController)) return;
    if (!contacts_.Exit(*collision.collider)) return;
    carrying_ = false;
    PlatformRules::Leave(*this, *playerController);
}

void VerticalPlatform::OnDisable() {
    if (contacts_.Any() && playerController) PlatformRules::Leave(*this, *playerController);
    carrying_ = false;
    contacts_.Clear();
}

}  // namespace game

