#pragma once
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

// A pet treat, once per level: experience for the selected pet. Unlike the
// other pickups it sits on its own object and removes only that.
class PetXPCollectable : public Pickup {
public:
    using OnPlayerCollectPetXP = eng::Event<int32_t>::Handler;
    static inline eng::Event<int32_t> PlayerCollectPetXP;

    int xpAmount = 10;  // experience the treat gives

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
