#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// The hidden-block power-up, once per level.
// Sits on a child of the pickup; taking it removes the parent.
class HiddenBlockCollectable : public Pickup {
public:
    using OnPlayerCollectHiddenBlock = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectHiddenBlock;

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};

}  // namespace game
