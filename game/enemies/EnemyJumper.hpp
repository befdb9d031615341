/*
 * Declares the settings, timers and component references behind a hop that passes through its
 * three states in a fixed order.
 */
#pragma once
#include <span>

#include "engine/core/Layers.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Animator;
class AudioSource;
class Rigidbody2D;
}  // namespace eng

namespace game {

// Hops straight up on the spot: waits, rises at a constant speed, falls back.
class EnemyJumper : public Enemy {
public:
    enum class JumperState { IDLE = 0, JUMPING = 1, FALLING = 2 };

    // Used as an upward velocity: 6 held for the default 0.4 seconds gives a rise of about 2.4
    // units.
    float jumpForce = 6;
    float jumpTime = 0.4f;
    float idleTimeMin = 1;
    float idleTimeMax = 2.5f;
    // Centre of the landing test; without it the jumper stays in FALLING after its first hop.
    eng::Ref<eng::GameObject> groundCheck;
    eng::LayerMask whatIsGround;

    JumperState jumperState = JumperState::IDLE;
    float currentJumpTime = 0;
    // Counts down in IDLE only.
    float currentIdleTime = 0;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<eng::AudioSource> audioSource;

    float GetRandomIdleTime() const;

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

private:
    void SetJumpFlags(bool jump, bool grounded);
};

std::span<const char* const> enumNames(EnemyJumper::JumperState);

}  // namespace game
