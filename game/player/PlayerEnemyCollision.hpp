#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class BoxCollider2D;
}

namespace game {

// The hero's hit zone: an enemy touch costs a life unless the shield is up,
// then the zone stays off for the shield time.
class PlayerEnemyCollision : public eng::Component {
public:
    static inline eng::Event<> PlayerLostLife;

    eng::Ref<eng::BoxCollider2D> hitZone;

    // Switches the hit zone back on (revival, Part of the extra-life flow).
    void EnableHitZone();

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

private:
    eng::Routine ReEnable(float delay);
};

}  // namespace game
