#pragma once
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

// What the flying enemies share: they fly back and forth between two marks
// and hang still in the air while frozen.
class EnemyFlyer : public Enemy {
public:
    float speed = 2;
    eng::Ref<eng::GameObject> posA;  // left turning mark
    eng::Ref<eng::GameObject> posB;  // right turning mark
    eng::Ref<eng::Rigidbody2D> rb;
    bool moveRight = false;
    bool flip = false;  // the way the picture faces: true is right

    void Flip();

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
