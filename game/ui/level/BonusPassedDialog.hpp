#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Text;
}

namespace game {

// Shown when a bonus level's countdown runs out: records the passed bonus
// level and leads on to the next normal level or home.
class BonusPassedDialog : public eng::Component {
public:
    eng::Ref<eng::Text> coinsCollectedText;

    void OnNextLevelClick();
    void OnHomeClick();
    void OnDialogShownCompleted() {}

    void Start() override;
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
