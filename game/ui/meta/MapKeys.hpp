#pragma once
#include "engine/core/Component.hpp"
#include "engine/ui/Slider.hpp"

// The map without a pointer: it opens with the focus on what can be played
// now (an open bonus level first, as it stands before the next regular
// level, else the next level), so Return or the gamepad's A starts it; the
// arrows, d-pad and stick move the focus along the map, which scrolls to
// follow it.
class MapKeys : public eng::Component {
public:
    eng::Ref<eng::ScrollRect> scrollRect;

    void Update() override;
    // The button the confirm key would press; null when nothing is playable.
    eng::Component* PlayableButton() const;
    static void Fields(eng::FieldSet& f);

private:
    bool placed_ = false;
};
