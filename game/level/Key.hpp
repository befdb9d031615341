#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// The exit key; the HUD marks it taken and the key guide stops pointing at it.
// Sits on a child of the pickup; taking it removes the parent.
class Key : public Pickup {
public:
    using OnPlayerCollectKey = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectKey;

    void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace game
