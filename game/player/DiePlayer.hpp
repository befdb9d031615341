#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace game {

// On the hero's death animation object: tells the level when it has played.
class DiePlayer : public eng::Component {
public:
    static inline eng::Event<> DieAnimationEnd;

    // Called by the death animation's last frame.
    void OnPlayerDieAnimationEnd();

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
