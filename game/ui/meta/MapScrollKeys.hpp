#pragma once
#include "engine/core/Registry.hpp"
#include "engine/ui/Slider.hpp"

// Scrolls the map with the arrow keys and the gamepad's stick or d-pad, for
// players without a pointer. Drag and wheel are the scroll view's own.
class MapScrollKeys : public eng::Component {
public:
    eng::Ref<eng::ScrollRect> scrollRect;
    float speed = 1400;  // reference units per second at full speed
    float acceleration = 4;  // reaches full speed in 1/acceleration seconds

    void Update() override;
    static void Fields(eng::FieldSet& f);

private:
    float held_ = 0;  // seconds the current direction has been held
    int direction_ = 0;
};
