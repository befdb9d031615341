#pragma once
#include "engine/core/Component.hpp"

namespace game {

// A timed overlay: the frosted screen while the enemies are frozen. When the time is
// up its animation gets "hide", and the hide state removes the overlay.
class FreezeEffect : public eng::Component {
public:
    float freezeEffectTime = 0;  // seconds left
    bool isFreezeActive = false;

    void Start() override;
    void Update() override;
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
