#pragma once
#include "engine/core/Component.hpp"

// Makes a map button that can be played now (the next level, an open bonus
// level) breathe gently, so the eye finds it among the others.
class MapButtonPulse : public eng::Component {
public:
    float amplitude = 0.07f;  // share of the size
    float frequency = 1.1f;   // pulses per second

    void Update() override;
    static void Fields(eng::FieldSet& f);

private:
    bool playable() const;
    bool pulsing_ = false;
    float phase_ = 0;
};
