#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

// The hero's shot: flies level, bursts after a distance or on solid things,
// and traps a catchable enemy in a capture bubble.
class BubbleFire : public eng::Component {
public:
    eng::PrefabRef enemyBubblePrifab;
    eng::PrefabRef popPrifab;  // the burst the player sees where it ends
    float fireDestroyDistance = 6;
    float speed = 8;
    float enemyInBubblePowerTime = 5;
    float direction = 1;
    eng::Vec2 bubblestartPos{};
    eng::Ref<eng::Rigidbody2D> rb;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;

    static void Fields(eng::FieldSet& f);

private:
    void Burst();
    bool burst_ = false;
};

}  // namespace game
