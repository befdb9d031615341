/*
 * Slows the hero from his first touch and keeps hold of him even if he walks out, since leaving
 * the trigger is not handled. The hold ends through ResetPlayerMovement, called by name or from
 * OnDestroy. Meanwhile the lifetime runs down and starts the closing animation.
 */
#include "game/enemies/SpiderNet.hpp"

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

void SpiderNet::Fields(eng::FieldSet& f) {
    f("netLifeTime", &SpiderNet::netLifeTime)("slowSpeed", &SpiderNet::slowSpeed);
    f.method("ResetPlayerMovement", &SpiderNet::ResetPlayerMovement);
}

void SpiderNet::Start() {
    eng::GameObject* hero = scene().FindWithTag("Player");
    player = hero ? hero->GetComponent<Player>() : nullptr;
    playerController = hero ? hero->GetComponent<PlayerController>() : nullptr;
    auto* audioSource = GetComponent<eng::AudioSource>();
    if (!player || !playerController || !audioSource) {
        // Removes just this component when the hero or the sound is absent; the object stays.
        scene().Destroy(this);
        return;
    }
    isNetHiding = false;
    isPlayerOnThisNet = false;
    anim = GetComponent<eng::Animator>();
    // Its sound plays when it appears, only with the effects switched on.
    if (GameManager::Audio::isMusicOn) audioSource->Play();
    else audioSource->Stop();
}

void SpiderNet::Update() {
    if (isNetHiding) return;
    netLifeTime -= time().deltaTime();
    if (netLifeTime > 0) return;
    // With no animator there is no closing state to wait for, so the component goes at once, and
    // OnDestroy frees a held hero.
    if (!anim) {
        scene().Destroy(this);
        return;
    }
    // The gone state removes the net when it has played.
    anim->Play("EnemySpiderNetGone");
    // Lets the animation be started once rather than on every later frame.
    isNetHiding = true;
}

void SpiderNet::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!playerController || !other.gameObject().CompareTag("Player")) return;
    // Accepts the controller's own object only, not another one with the same tag.
    if (&other.gameObject() != &playerController->gameObject()) return;
    playerController->BeginSlowing(this, slowSpeed, PlayerController::PlayerGroundType::SPIDER_NET);
    isPlayerOnThisNet = true;
}

void SpiderNet::OnDestroy() {
    if (isPlayerOnThisNet) ResetPlayerMovement();
}

void SpiderNet::ResetPlayerMovement() {
    // Must pass the same pointer as BeginSlowing, which identifies this net as the one letting go.
    if (playerController) playerController->EndSlowing(this);
    isPlayerOnThisNet = false;
}

}  // namespace game

