/*
 * Alternates between running along the floor and standing to look up, each ended by its own timer.
 * Every unfrozen frame first checks the path ahead and then sets the velocity for the current
 * state. The state, the "run" animation flag and catchable change together, so a new transition
 * has to update all three.
 */
#include "game/enemies/EnemyLogg.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/EnemyBase.hpp"

namespace game {

namespace {
constexpr const char* kStateNames[] = {"RUN", "LOOKUP"};
constexpr float kLookUpSeconds = 3.5f;
constexpr float kRunSecondsMin = 3.5f, kRunSecondsMax = 7;
}  // namespace

std::span<const char* const> enumNames(EnemyLogg::LoggState) { return kStateNames; }

void EnemyLogg::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("speed", &EnemyLogg::speed)("groundDetection", &EnemyLogg::groundDetection)(
        "turnLayerMask", &EnemyLogg::turnLayerMask);
    f.method("Flip", &EnemyLogg::Flip);
}

void EnemyLogg::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
    anim = GetComponent<eng::Animator>();
    defaultLookUpSeconds = kLookUpSeconds;
    // Drawn once and reused for every run: a log that draws 5 seconds always runs for 5 and then
    // stands for 3.5.
    defaultRunSeconds = eng::Random::Range(kRunSecondsMin, kRunSecondsMax);
    lookUpSeconds = defaultLookUpSeconds;
    runSeconds = defaultRunSeconds;
    moveInput = -1;
    catchable = true;
    currentLoggState = LoggState::RUN;
    SetRunning(true);
}

void EnemyLogg::Update() {
    // Called before the early return so that footing_ also hears about frames in which the log is
    // frozen or standing.
    footing_.Walk(gameObject(), !freeze && currentLoggState == LoggState::RUN);
    if (freeze || !rb) return;
    // Placed before the switch so that any change to moveInput already counts in this frame's
    // velocity. It runs in both states.
    TurnAtPathEnd(ProbePathAhead(groundDetection.get(), moveInput, turnLayerMask), transform(), rb.get(), moveInput);
    const float dt = time().deltaTime();
    switch (currentLoggState) {
        case LoggState::RUN:
            rb->setVelocity({speed * moveInput, rb->velocity().y});
            runSeconds -= dt;
            if (runSeconds <= 0) {
                // Reloaded on leaving the state, because the timer is at or below zero and would
                // end the next run at once.
                runSeconds = defaultRunSeconds;
                currentLoggState = LoggState::LOOKUP;
                SetRunning(false);
                // Closes the catching window for the whole look up; the other case opens it again.
                catchable = false;
            }
            break;
        case LoggState::LOOKUP:
            // Stands still, but still falls if it has nothing under it.
            rb->setVelocity({0, rb->velocity().y});
            lookUpSeconds -= dt;
            if (lookUpSeconds <= 0) {
                currentLoggState = LoggState::RUN;
                lookUpSeconds = defaultLookUpSeconds;
                SetRunning(true);
                catchable = true;
            }
            break;
    }
}

void EnemyLogg::Flip() { TurnWalker(transform(), rb.get(), moveInput); }

void EnemyLogg::SetRunning(bool running) {
    if (anim) anim->SetBool("run", running);
}

}  // namespace game

