#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// An extra life; what it gives is the HUD's to decide.
// Sits on a child of the pickup; taking it removes the parent.
class Life : public Pickup {
public:
    using OnPlayerCollectLife = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectLife;

    void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace game
