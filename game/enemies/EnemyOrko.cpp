/*
 * Walks a floor until a random timer runs out, then stands and plays a throw. Update starts the
 * throw but does not end it: OnFireBoneAnimation creates the bone, and OnFireAnimationEnd returns
 * the state to RUN. Fields registers both under their names, so renaming them must keep those
 * strings in step with whatever calls them.
 */
#include "game/enemies/EnemyOrko.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/enemies/OrkoBone.hpp"

namespace game {

namespace {
constexpr const char* kStateNames[] = {"RUN", "FIRE"};
constexpr float kFireAfterMin = 2.5f, kFireAfterMax = 5;
}  // namespace

std::span<const char* const> enumNames(EnemyOrko::OrkoState) { return kStateNames; }

void EnemyOrko::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("speed", &EnemyOrko::speed)("groundDetection", &EnemyOrko::groundDetection)(
        "turnLayerMask", &EnemyOrko::turnLayerMask)("bonePrifab", &EnemyOrko::bonePrifab)(
        "boneFirePos", &EnemyOrko::boneFirePos)("boneSpeedTime", &EnemyOrko::boneSpeedTime)(
        "boneDestroyDistance", &EnemyOrko::boneDestroyDistance);
    f.method("Flip", &EnemyOrko::Flip)
        .method("OnFireBoneAnimation", &EnemyOrko::OnFireBoneAnimation)
        .method("OnFireAnimationEnd", &EnemyOrko::OnFireAnimationEnd);
}

float EnemyOrko::GetRandomFireAfterSeconds() { return eng::Random::Range(kFireAfterMin, kFireAfterMax); }

void EnemyOrko::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
    moveInput = -1;
    anim = GetComponent<eng::Animator>();
}

void EnemyOrko::OnEnable() {
    catchable = true;
    currentOrcoState = OrkoState::RUN;
    // Set here and not in Start, so a reactivated orc begins with a full wait and not with what
    // was left of the old one.
    fireAfterSeconds = GetRandomFireAfterSeconds();
    if (freeze) UnFreeze();
}

void EnemyOrko::Update() {
    // Told every frame, frozen ones included, whether the orc is really walking.
    footing_.Walk(gameObject(), !freeze && currentOrcoState == OrkoState::RUN);
    if (freeze || !rb) return;
    TurnAtPathEnd(ProbePathAhead(groundDetection.get(), moveInput, turnLayerMask), transform(), rb.get(), moveInput);
    // The walking speed is set for both states; FIRE then overrides its horizontal part.
    rb->setVelocity({speed * moveInput, rb->velocity().y});
    switch (currentOrcoState) {
        case OrkoState::FIRE:
            // Stands while throwing (and still falls with nothing under it).
            rb->setVelocity({0, rb->velocity().y});
            break;
        case OrkoState::RUN:
            fireAfterSeconds -= time().deltaTime();
            if (fireAfterSeconds <= 0) {
                currentOrcoState = OrkoState::FIRE;
                // Reloaded as the throw begins but counted down only in RUN, so a full 2.5 to 5
                // seconds of walking separates two throws.
                fireAfterSeconds = GetRandomFireAfterSeconds();
                if (anim) anim->SetBool("fire", true);
            }
            break;
    }
}

void EnemyOrko::OnFireBoneAnimation() {
    // Without a prefab or a launch point no bone appears, but the throw can still end through
    // OnFireAnimationEnd.
    if (!bonePrifab || !boneFirePos) return;
    const eng::Vec3 at = boneFirePos->transform.position();
    eng::GameObject* o = scene().Instantiate(bonePrifab, eng::Vec3{at.x, at.y, 0}, transform().rotation());
    if (auto* bone = o ? o->GetComponent<OrkoBone>() : nullptr) {
        bone->boneSpeed = boneSpeedTime;
        bone->destroyDistance = boneDestroyDistance;
        // The bone gets the sign of the walk: -1 is left, as the walking velocity is speed times
        // moveInput.
        bone->boneDirection = moveInput;
    }
}

void EnemyOrko::OnFireAnimationEnd() {
    if (anim) anim->SetBool("fire", false);
    // The only way from FIRE back to RUN apart from a new activation; without this call the orc
    // would keep standing.
    currentOrcoState = OrkoState::RUN;
}

void EnemyOrko::Flip() { TurnWalker(transform(), rb.get(), moveInput); }

}  // namespace game

