#include "game/level/BreakingBlock.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/core/SoundManager.hpp"
#include "game/level/PickupRules.hpp"
#include "game/level/PlatformRules.hpp"

namespace game {

void BreakingBlock::Fields(eng::FieldSet& f) {
    f("breakTimeSec", &BreakingBlock::breakTimeSec)("anim", &BreakingBlock::anim);
    f.method("OnStartFailingAnimation", &BreakingBlock::OnStartFailingAnimation)
        .method("OnBreakAnimationEnd", &BreakingBlock::OnBreakAnimationEnd);
}

void BreakingBlock::Start() {
    startCounting = false;
    // The last half second is the crumbling animation itself.
    currentBreakingTime = breakTimeSec - 0.5f;
    if (!anim) anim = GetComponent<eng::Animator>();
}

// Only a landing from above starts the countdown. A hero who first touched
// the side and then climbed on top lands when his feet meet the top, which
// the continuing contact reports.
void BreakingBlock::OnCollisionEnter2D(const eng::Collision2D& collision) { NoticeLanding(collision); }
void BreakingBlock::OnCollisionStay2D(const eng::Collision2D& collision) { NoticeLanding(collision); }

void BreakingBlock::NoticeLanding(const eng::Collision2D& collision) {
    if (startCounting || broken_) return;
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (!PlatformRules::LandedOnTop(collision)) return;
    startCounting = true;
}

void BreakingBlock::Update() {
    if (!startCounting) return;
    currentBreakingTime -= time().deltaTime();
    if (currentBreakingTime > 0) return;
    PickupRules::PlaySound(&SoundManager::wallBreak, 0.2f);
    if (anim) anim->SetTrigger("break");
    startCounting = false;
    broken_ = true;
}

void BreakingBlock::OnStartFailingAnimation() {
    if (auto* box = GetComponent<eng::Collider2D>()) box->setEnabled(false);
}

void BreakingBlock::OnBreakAnimationEnd() {
    // The holder of the block and its pieces goes; a block placed on its own
    // removes just itself.
    eng::Transform* parent = transform().parent();
    scene().Destroy(parent ? &parent->gameObject() : &gameObject());
}

}  // namespace game

