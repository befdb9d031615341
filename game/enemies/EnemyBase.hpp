#pragma once
#include "engine/core/Layers.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Collider2D;
class Rigidbody2D;
}

namespace game {

// The floor and wall probes at a walker's leading foot (shared by every
// enemy that walks its floor).
struct PathAhead {
    bool floor = true;  // ground below the foot
    bool wall = false;  // an obstacle right ahead
};
PathAhead ProbePathAhead(const eng::GameObject* groundDetection, float moveInput, eng::LayerMask mask);
// No floor ahead turns the walker, and so does an obstacle: both, twice.
void TurnAtPathEnd(const PathAhead& ahead, eng::Transform& t, const eng::Rigidbody2D* rb, float& moveInput);
// Turns a walker round, unless it is falling (its probes mean nothing then).
void TurnWalker(eng::Transform& t, const eng::Rigidbody2D* rb, float& moveInput);

// Friction would brake a walker in every physics step while its speed is set
// once a frame, so it would walk slower than its speed: its body has no
// friction while it walks, and its own friction while it stands (frozen,
// throwing, looking up), so it still stops where it is.
class Footing {
public:
    void Walk(eng::GameObject& walker, bool walking);

private:
    eng::Ref<eng::Collider2D> collider_;
    float friction_ = 0;
    bool found_ = false, walking_ = false;
};

// A walker that patrols its floor, turning at ledges and walls.
class EnemyBase : public Enemy {
public:
    float speed = 1.5f;
    float moveInput = -1;
    eng::Ref<eng::GameObject> groundDetection;
    eng::LayerMask turnLayerMask;
    eng::Ref<eng::Rigidbody2D> rb;

    void Flip();

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

protected:
    // One patrol step; subclasses that walk call it from their own Update.
    void Patrol();
    // Standing still (frozen): friction holds the walker where it is.
    void Stand();

    Footing footing_;
};

}  // namespace game
