/*
 * Cycles through waiting, rising and falling, with one step of the state machine per frame. The
 * idle and jump timers are reloaded as their state ends, so the next cycle finds them full.
 * Landing is decided by a ground overlap test and not by a timer.
 */
#include "game/enemies/EnemyJumper.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/GameManager.hpp"

namespace game {

namespace {
constexpr const char* kStateNames[] = {"IDLE", "JUMPING", "FALLING"};
constexpr float kLandingRadius = 0.5f;
}  // namespace

std::span<const char* const> enumNames(EnemyJumper::JumperState) { return kStateNames; }

void EnemyJumper::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("jumpForce", &EnemyJumper::jumpForce)("jumpTime", &EnemyJumper::jumpTime)(
        "idleTimeMin", &EnemyJumper::idleTimeMin)("idleTimeMax", &EnemyJumper::idleTimeMax)(
        "groundCheck", &EnemyJumper::groundCheck)("whatIsGround", &EnemyJumper::whatIsGround);
}

float EnemyJumper::GetRandomIdleTime() const { return eng::Random::Range(idleTimeMin, idleTimeMax); }

void EnemyJumper::Start() {
    anim = GetComponent<eng::Animator>();
    rb = GetComponent<eng::Rigidbody2D>();
    audioSource = GetComponent<eng::AudioSource>();
    catchable = true;
    jumperState = JumperState::IDLE;
    currentJumpTime = jumpTime;
    currentIdleTime = GetRandomIdleTime();
}

void EnemyJumper::Update() {
    // A freeze returns before the timers, so the state and the remaining time carry on from the
    // same point afterwards.
    if (freeze || !rb) return;
    const float dt = time().deltaTime();
    // Sideways speed is cleared every frame to keep the hop on the spot, while vertical speed is
    // kept so that falling continues.
    rb->setVelocity({0, rb->velocity().y});
    switch (jumperState) {
        case JumperState::IDLE:
            currentIdleTime -= dt;
            if (currentIdleTime <= 0) {
                jumperState = JumperState::JUMPING;
                // Drawn anew for every wait, so the hops do not settle into a fixed rhythm.
                currentIdleTime = GetRandomIdleTime();
                SetJumpFlags(true, false);
                if (audioSource && GameManager::Audio::isMusicOn) audioSource->Play();
            }
            break;
        case JumperState::JUMPING:
            // Written again each frame, which holds the rise at a constant speed until the timer
            // ends.
            rb->setVelocity({0, jumpForce});
            currentJumpTime -= dt;
            if (currentJumpTime <= 0) {
                jumperState = JumperState::FALLING;
                currentJumpTime = jumpTime;
                SetJumpFlags(true, false);
            }
            break;
        case JumperState::FALLING:
            // The test starts on the frame after the rise ends. The rise must lift groundCheck
            // more than kLandingRadius clear of the ground, or the jumper would count as landed at
            // once.
            if (groundCheck &&
                eng::Physics2D::of(*this).OverlapCircle(groundCheck->transform.position().xy(), kLandingRadius, whatIsGround)) {
                jumperState = JumperState::IDLE;
                SetJumpFlags(false, true);
            }
            break;
    }
}

void EnemyJumper::SetJumpFlags(bool jump, bool grounded) {
    if (!anim) return;
    anim->SetBool("jump", jump);
    anim->SetBool("grounded", grounded);
}

}  // namespace game

