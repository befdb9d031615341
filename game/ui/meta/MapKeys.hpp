#pragma once
#include "engine/core/Registry.hpp"
#include "engine/ui/Slider.hpp"

// The map without a pointer: the arrow keys and the gamepad's stick or d-pad
// scroll it (drag and wheel are the scroll view's own), Return or the
// gamepad's fire button starts what can be played now: an open bonus level
// first, as it stands before the next regular level, else the next level.
class MapKeys : public eng::Component {
public:
    eng::Ref<eng::ScrollRect> scrollRect;
    float speed = 1400;  // reference units per second at full speed
    float acceleration = 4;  // reaches full speed in 1/acceleration seconds

    void Update() override;
    // The button the confirm key would press; null when nothing is playable.
    eng::Component* PlayableButton() const;
    static void Fields(eng::FieldSet& f);

private:
    float held_ = 0;  // seconds the current direction has been held
    int direction_ = 0;
};
