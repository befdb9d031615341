/*
 * Two effects share this component. A lost life, announced by PlayerEnemyCollision or FallZone,
 * triggers the hurt animation and a coroutine that recolours the hero's own sprite, while Update
 * switches the renderer of Player's bubble on and off from the shield time left. Start makes the
 * first subscription, later enables renew it and disabling drops it. The flashing_ flag ties
 * OnHit, Flash and OnDisable together, so hits that come during a flash do not start another.
 */
#include "game/player/HitFeedback.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/level/FallZone.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerEnemyCollision.hpp"

namespace game {

void HitFeedback::Fields(eng::FieldSet& f) {
    f("flashColor", &HitFeedback::flashColor)("flashSeconds", &HitFeedback::flashSeconds)(
        "flashCount", &HitFeedback::flashCount)("fadedAlpha", &HitFeedback::fadedAlpha)(
        "shieldWarnSeconds", &HitFeedback::shieldWarnSeconds)("shieldBlinksPerSecond", &HitFeedback::shieldBlinksPerSecond)("hurtTrigger", &HitFeedback::hurtTrigger);
}

void HitFeedback::Start() {
    player_ = GetComponent<Player>();
    started_ = true;
    Subscribe();
}

void HitFeedback::OnEnable() {
    if (started_) Subscribe();
}

void HitFeedback::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    subscriptions_ += PlayerEnemyCollision::PlayerLostLife.Listen([this] { OnHit(); });
    subscriptions_ += FallZone::PlayerLostLife.Listen([this] { OnHit(); });
}

void HitFeedback::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    subscriptions_.clear();
    // A routine stopped half way must not leave the hero red or see-through.
    if (auto* s = heroSprite()) s->color = eng::Color{};
    // A routine stopped half way never reaches its own reset, and a flag left true would make
    // OnHit ignore every later hit.
    flashing_ = false;
}

eng::SpriteRenderer* HitFeedback::heroSprite() { return GetComponent<eng::SpriteRenderer>(); }

eng::SpriteRenderer* HitFeedback::shieldSprite() {
    if (!player_ || !player_->shiledBubble) return nullptr;
    return player_->shiledBubble->GetComponent<eng::SpriteRenderer>();
}

void HitFeedback::OnHit() {
    if (!gameObject().activeInHierarchy() || flashing_) return;
    // The hurt pose; the animator's own state takes over again after it.
    if (auto* anim = GetComponent<eng::Animator>(); anim && anim->isActiveAndEnabled()) anim->SetTrigger(hurtTrigger);
    StartCoroutine(Flash());
}

eng::Routine HitFeedback::Flash() {
    flashing_ = true;
    const int n = std::max(1, flashCount);
    // Each flash is a red half and a faded half: 0.6 s with 3 flashes gives 0.6 / 6 = 0.1 s for
    // each.
    const float half = std::max(0.01f, flashSeconds) / float(2 * n);
    eng::Color faded{1, 1, 1, fadedAlpha};
    for (int i = 0; i < n; ++i) {
        if (auto* s = heroSprite()) s->color = flashColor;
        co_await eng::WaitForSeconds{half};
        if (auto* s = heroSprite()) s->color = faded;
        co_await eng::WaitForSeconds{half};
    }
    if (auto* s = heroSprite()) s->color = eng::Color{};
    flashing_ = false;
}

void HitFeedback::Update() {
    eng::SpriteRenderer* shield = shieldSprite();
    if (!shield) return;
    const bool ending = player_->playerState == Player::PlayerState::SHIELD && player_->timeShildActive < shieldWarnSeconds;
    if (!ending) {
        // Keeping the clock at 0 outside the warning starts the next flicker at its visible phase,
        // and enabling the renderer undoes a blink that ended hidden.
        shieldClock_ = 0;
        shield->setEnabled(true);
        return;
    }
    shieldClock_ += time().deltaTime();
    // On for the first half of each blink, so the flicker starts visible.
    shield->setEnabled(std::fmod(shieldClock_ * shieldBlinksPerSecond, 1.0f) < 0.5f);
}

}  // namespace game
