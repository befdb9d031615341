#pragma once
#include "engine/core/Component.hpp"

namespace game {

// The freeze power-up's running state, which enemies read when they become
// active again. Its pickup behaviour (touch, sweep, countdown) belongs with
// the other pickups; until that lands no level holds a Freeze object.
class Freeze : public eng::Component {
public:
    float freezeTime = 0;
    bool isFreezeActive = false;
};

}  // namespace game
