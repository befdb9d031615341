#pragma once
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class AudioSource;
class Rigidbody2D;
}  // namespace eng

namespace game {

// A bone thrown by an orc: flies ahead (its body's gravity bends the path)
// until it hits the ground or has flown its distance.
class OrkoBone : public Enemy {
public:
    float boneSpeed = 6;
    float destroyDistance = 10;
    float boneDirection = -1;
    eng::Vec3 fireStartPos;
    eng::Ref<eng::Rigidbody2D> rb;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
