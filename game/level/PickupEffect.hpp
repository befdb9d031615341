#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"

namespace game {

// On a pickup's object: what the player sees at the spot the moment the hero
// takes it (a coin's sparkle and "+1", a power-up's burst). The effect is its
// own object, so it plays on while the pickup goes.
class PickupEffect : public eng::Component {
public:
    eng::PrefabRef effectPrifab;

    // Starts the effect at the pickup's place; the pickups call it on a take.
    static void PlayFor(eng::Component& pickup);

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
