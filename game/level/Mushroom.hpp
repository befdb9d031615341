#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

class PlayerController;

// The bad mushroom: left and right swap for a while. Once taken it parks far
// below the level and counts the effect down.
class Mushroom : public Pickup {
public:
    using OnPlayerCollectBadMushrom = eng::Event<>::Handler;
    static inline eng::Event<> PlayerCollectBadMushrom;

    float badMushroomTime = 0;  // seconds of swapped controls left
    eng::Ref<PlayerController> playerController;

    // Swaps the hero's controls, as a touch does.
    void ActivateBadMushroom();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

private:
    float BadMushroomTimeOfUpgrade() const;
    // The touched mushroom owns the effect; another one still waiting in the
    // level must not count down or end it.
    bool running_ = false;
};

}  // namespace game
