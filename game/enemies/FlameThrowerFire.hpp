#pragma once
#include <span>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

// A flame flying straight on from its thrower until its range or the ground ends it.
class FlameThrowerFire : public Enemy {
public:
    enum class FireDirection { UP = 0, LEFT = 1, DOWN = 2, RIGHT = 3 };

    float fireSpeed = 6;
    float destroyDistance = 10;
    eng::Vec3 fireStartPos;
    eng::Ref<eng::Rigidbody2D> rb;
    FireDirection fireDirection = FireDirection::UP;

    // The four quarter turns aim left, down and right; any other angle aims up.
    FireDirection GetFireDirection() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);
};

std::span<const char* const> enumNames(FlameThrowerFire::FireDirection);

}  // namespace game
