/*
 * Runs the life of a bubble around a captured enemy, which ends in one of two ways. If the timer
 * runs out, the enemy is made active again; if the player touches the bubble, the enemy's parent
 * object is destroyed. Both ways finish in Pop and set stopUpdate, so that one ending cannot be
 * followed by the other.
 */
#include "game/enemies/EnemyInBubble.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/SoundManager.hpp"
#include "game/enemies/Enemy.hpp"

namespace game {

namespace {
constexpr const char* kStateNames[] = {"NORMAL", "PANNIC"};

// The clip is named by a member pointer so that it is read only once the sound manager is known to
// exist; without a manager the call is silent.
void PlayClip(eng::AudioClipRef SoundManager::*clip, float volume) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayClip(sound->*clip, volume);
}
}  // namespace

std::span<const char* const> enumNames(EnemyInBubble::BubbleState) { return kStateNames; }

void EnemyInBubble::Fields(eng::FieldSet& f) {
    f("panicTime", &EnemyInBubble::panicTime)("timeUntillEscape", &EnemyInBubble::timeUntillEscape)(
        "trappedFitSize", &EnemyInBubble::trappedFitSize)("popPrifab", &EnemyInBubble::popPrifab);
    f.method("DestroyEnemy", &EnemyInBubble::DestroyEnemy);
}

void EnemyInBubble::SetEnemyInBooble(Enemy* enemy) {
    enemyInBubble = enemy;
    // The reference is stored before this check, so an enemy without a picture can still escape or
    // be collected.
    if (!enemy || !enemy->trappedSprite) return;
    eng::Transform* picture = gameObject().transform.Find("Trapped");
    auto* sprite = picture ? picture->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    sprite->sprite = enemy->trappedSprite;
    // Wide creatures (the pterodactyl) are shrunk to stay inside the bubble.
    const eng::Vec2 size = sprite->localSize();
    const float longest = std::max(size.x, size.y);
    // A picture 2.5 long with a fit size of 1.25 is scaled by 0.5; one that already fits keeps its
    // size and is not enlarged.
    const float scale = longest > trappedFitSize ? trappedFitSize / longest : 1.0f;
    picture->setLocalScale({scale, scale, 1});
}

void EnemyInBubble::Start() {
    stopUpdate = false;
    bubbleState = BubbleState::NORMAL;
    animator = GetComponent<eng::Animator>();
}

void EnemyInBubble::Update() {
    if (stopUpdate) return;
    timeUntillEscape -= time().deltaTime();
    // With the default 5 and 3 seconds, panic begins after 2 seconds. The return below puts off
    // the escape test to a later frame, so panic comes first even after a very long frame.
    if (panicTime >= timeUntillEscape && bubbleState == BubbleState::NORMAL) {
        bubbleState = BubbleState::PANNIC;
        if (animator) animator->SetBool("panic", true);
        return;
    }
    if (timeUntillEscape <= 0) {
        // The enemy comes back where it was caught, not where the bubble drifted.
        if (enemyInBubble) enemyInBubble->gameObject().SetActive(true);
        PlayClip(&SoundManager::enemyRelease, 0.5f);
        Pop();
        stopUpdate = true;
    }
}

void EnemyInBubble::OnTriggerEnter2D(eng::Collider2D& other) {
    if (stopUpdate || !other.gameObject().CompareTag("Player")) return;
    PlayClip(&SoundManager::enemyCollect, 0.5f);
    DestroyEnemy();
}

void EnemyInBubble::DestroyEnemy() {
    if (Enemy* enemy = enemyInBubble.get()) {
        eng::Transform* parent = enemy->transform().parent();
        // Normally the parent goes; with destroyParent set, as EnemyFlyer does, it is the parent's
        // parent. If that level does not exist nothing is destroyed here, but the bubble still
        // pops.
        eng::Transform* target = enemy->destroyParent ? (parent ? parent->parent() : nullptr) : parent;
        if (target) scene().Destroy(&target->gameObject());
    }
    stopUpdate = true;
    Pop();
}

void EnemyInBubble::Pop() {
    if (popPrifab) scene().Instantiate(popPrifab, transform().position(), eng::Quat{});
    scene().Destroy(&gameObject());
}

}  // namespace game

