#include "game/level/Vulcano.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/core/SoundManager.hpp"
#include "game/level/PickupRules.hpp"
#include "game/level/PlatformRules.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/PlayerEnemyCollision.hpp"

namespace game {

void Vulcano::Fields(eng::FieldSet& f) {
    f("boxCollider", &Vulcano::boxCollider);
    f.method("PlayerPopBaloon", &Vulcano::PlayerPopBaloon).method("PlayerLostLife", &Vulcano::PlayerLostLife);
}

void Vulcano::Start() {
    if (auto* hero = scene().FindWithTag("Player")) {
        player = hero->GetComponentInParent<Player>();
        playerController = hero->GetComponentInParent<PlayerController>();
    }
    if (!boxCollider) boxCollider = GetComponent<eng::BoxCollider2D>();
    started_ = true;
    Subscribe();
    PlatformRules::StartLoopIfEffectsOn(GetComponent<eng::AudioSource>());
}

void Vulcano::OnEnable() {
    if (started_) Subscribe();
}

void Vulcano::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    subscriptions_ += PlayerController::PlayerPopBaloon.Listen([this] { PlayerPopBaloon(); });
    subscriptions_ += PlayerEnemyCollision::PlayerLostLife.Listen([this] { PlayerLostLife(); });
}

void Vulcano::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    subscriptions_.clear();
}

void Vulcano::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Player* hero = other.gameObject().GetComponentInParent<Player>();
    if (!hero || hero->playerState == Player::PlayerState::BALOON || InFlyingBubble()) return;
    player = hero;
    if (!playerController) playerController = other.gameObject().GetComponentInParent<PlayerController>();
    hero->ActiveBaloon();
    heroCaught_ = true;
    PickupRules::PlaySound(&SoundManager::vulcanoeFly, 0.5f);
}

// A bubble that ran out of time has ended too.
void Vulcano::Update() {
    if (heroCaught_ && !InFlyingBubble()) heroCaught_ = false;
}

// The fire button popped the bubble: it is no longer this vent's to end.
void Vulcano::PlayerPopBaloon() { heroCaught_ = false; }

// Only a bubble that is still up and came from this vent pops: ending the
// balloon of a hero who is not flying would undo what a net or slime holds.
void Vulcano::PlayerLostLife() {
    const bool mine = heroCaught_ && InFlyingBubble();
    heroCaught_ = false;
    if (mine && player) player->DeactivateBaloon();
    if (boxCollider) boxCollider->setEnabled(true);
}

eng::Routine Vulcano::EnableCollision(float delay) {
    co_await eng::WaitForSeconds{delay};
    if (boxCollider) boxCollider->setEnabled(true);
}

bool Vulcano::InFlyingBubble() const {
    return playerController && playerController->groundType == PlayerController::PlayerGroundType::IN_FLY_BUBBLE;
}

}  // namespace game

