#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// The shield power-up, once per level.
// Sits on a child of the pickup; taking it removes the parent.
class Shield : public Pickup {
public:
    using OnPlayerCollectShield = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectShield;

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace game
