#pragma once
#include "engine/core/Layers.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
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
};

}  // namespace game
