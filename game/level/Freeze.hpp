#pragma once
#include "engine/core/Event.hpp"
#include "engine/core/Registry.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// The freeze power-up. Once taken it parks far below the level and stays
// alive as the freeze's timer: enemies that become active again (released
// from a bubble) read `isFreezeActive` and `freezeTime` here.
class Freeze : public Pickup {
public:
    using OnPlayerCollectFreeze = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectFreeze;

    float freezeTime = 0;  // seconds of freeze left
    bool isFreezeActive = false;

    // The freeze that is running in the scene, if any. A level may hold
    // several freeze pickups; those still waiting to be taken do not count.
    static const Freeze* Running(const eng::Scene& scene);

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
