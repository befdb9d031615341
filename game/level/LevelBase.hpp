#pragma once
#include "engine/core/Object.hpp"
#include "engine/core/Registry.hpp"

namespace eng {
class Animator;
}

namespace game {

// The level's root: its intro animation ends by switching itself off, so the
// intro's last pose stays.
class LevelBase : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;

    void LevelStartAnimationEnd();

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
