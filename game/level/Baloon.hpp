#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// The balloon power-up, once per level.
// Sits on a child of the pickup; taking it removes the parent.
class Baloon : public Pickup {
public:
    using OnPlayerCollectBaloon = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectBaloon;

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace game
