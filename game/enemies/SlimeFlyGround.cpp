/*
 * Slows the hero while any of his colliders is inside the puddle, and plays a hide animation when
 * the lifetime is over. Entering registers this puddle with the player controller under its own
 * pointer, and ResetPlayerMovement withdraws it. Leaving, destruction and a call by name all end
 * in that one method.
 */
#include "game/enemies/SlimeFlyGround.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

void SlimeFlyGround::Fields(eng::FieldSet& f) {
    f("slimeLifeTime", &SlimeFlyGround::slimeLifeTime)("slowSpeed", &SlimeFlyGround::slowSpeed);
    f.method("ResetPlayerMovement", &SlimeFlyGround::ResetPlayerMovement);
}

void SlimeFlyGround::Start() {
    eng::GameObject* hero = scene().FindWithTag("Player");
    player = hero ? hero->GetComponent<Player>() : nullptr;
    playerController = hero ? hero->GetComponent<PlayerController>() : nullptr;
    auto* audioSource = GetComponent<eng::AudioSource>();
    if (!player || !playerController || !audioSource) {
        // Without hero or sound the component removes itself, not its game object.
        scene().Destroy(this);
        return;
    }
    isSlimeHiding = false;
    isPlayerOnThisSlime = false;
    anim = GetComponent<eng::Animator>();
    // Its sound plays when it appears, only with the effects switched on.
    if (GameManager::Audio::isMusicOn) audioSource->Play();
    else audioSource->Stop();
}

void SlimeFlyGround::Update() {
    if (isSlimeHiding) return;
    // Counts down in the configured field itself, so the value shrinks while the puddle lives.
    slimeLifeTime -= time().deltaTime();
    if (slimeLifeTime > 0) return;
    if (!anim) {
        scene().Destroy(this);
        return;
    }
    // The hide state removes the puddle when it has played.
    anim->Play("EnemySlimeHide");
    // Stops later updates from restarting the animation every frame.
    isSlimeHiding = true;
}

// Comparing the objects themselves leaves out a child that merely carries the Player tag. Before
// Start has found the controller, nothing matches.
bool SlimeFlyGround::IsHeroBody(const eng::Collider2D& other) const {
    return playerController && other.gameObject().CompareTag("Player") &&
           &other.gameObject() == &playerController->gameObject();
}

void SlimeFlyGround::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!IsHeroBody(other)) return;
    // With two colliders the count goes 1, 2, and on leaving 1, 0; only the 0 frees him.
    ++heroCollidersInside_;
    playerController->BeginSlowing(this, slowSpeed, PlayerController::PlayerGroundType::FLY_SLIME_GROUND);
    isPlayerOnThisSlime = true;
}

void SlimeFlyGround::OnTriggerExit2D(eng::Collider2D& other) {
    // The hero's body has more than one collider: he is out when the last leaves.
    if (!IsHeroBody(other) || heroCollidersInside_ == 0) return;
    if (--heroCollidersInside_ == 0) ResetPlayerMovement();
}

void SlimeFlyGround::OnDestroy() {
    // A puddle removed under the hero would otherwise never call EndSlowing for itself.
    if (isPlayerOnThisSlime) ResetPlayerMovement();
}

void SlimeFlyGround::ResetPlayerMovement() {
    if (playerController) playerController->EndSlowing(this);
    isPlayerOnThisSlime = false;
    // Cleared so that exits arriving after an early release are ignored instead of taking the
    // count below zero.
    heroCollidersInside_ = 0;
}

}  // namespace game

