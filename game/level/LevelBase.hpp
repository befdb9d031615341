#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace game {

// The level's opening: its intro animation (the level's title) ends by
// switching itself off, so the intro's last pose stays. Any key, button or
// touch skips to that end.
class LevelBase : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;
    // Shows the title the level map gives itself; without one there is no intro.
    eng::Ref<eng::Text> titleText;

    void LevelStartAnimationEnd();

    void Start() override;
    void Update() override;
    static void Fields(eng::FieldSet& f);

private:
    bool running_ = false;
};

}  // namespace game
