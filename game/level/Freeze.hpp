#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/enemies/FreezeSource.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// The freeze power-up. Once taken it parks far below the level and stays
// alive as the freeze's timer: enemies that become active again (released
// from a bubble) ask it whether it is freezing.
class Freeze : public Pickup, public FreezeSource {
public:
    using OnPlayerCollectFreeze = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectFreeze;

    float freezeTime = 0;  // seconds of freeze left
    bool isFreezeActive = false;

    // Taken and with time left; pickups still waiting to be taken do not freeze.
    bool IsFreezing() const override;

    // Freeze / unfreeze every enemy on an active object.
    void ActivateEnemyFreeze();
    void DeactivateEnemyFreeze();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

private:
    // Seconds at the hero's freeze upgrade level (0 without a hero or tables).
    float FreezeTimeOfUpgrade() const;
};

}  // namespace game
