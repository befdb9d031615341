#pragma once
#include "engine/core/Layers.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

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
