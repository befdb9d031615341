#pragma once
#include "engine/core/Component.hpp"

namespace game {

// A timed overlay: the dizzy screen while the hero's controls are swapped. When the time is
// up its animation gets "hide", and the hide state removes the overlay.
class MushroomEffect : public eng::Component {
public:
    float mushroomEffectTime = 0;  // seconds left
    bool isBadMushroomActive = false;

    void Start() override;
    void Update() override;
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
