#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// A coin; the HUD counts it and plays its sound.
// Sits on a child of the pickup; taking it removes the parent.
class Coin : public Pickup {
public:
    using OnPlayerCollectCoin = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectCoin;

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace game
