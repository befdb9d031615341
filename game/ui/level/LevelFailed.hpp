#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/core/GameData.hpp"

namespace eng {
class Text;
class Button;
}  // namespace eng

namespace game {

class LevelAttempt;

// The result screen of a lost attempt: records the failure, reports it, and
// offers replay, home and (for a level passed before) the next level.
class LevelFailed : public eng::Component {
public:
    eng::Ref<eng::Text> levelTitleText;
    eng::Ref<eng::Text> coinsCollected;
    eng::Ref<eng::Text> petXPCollected;
    eng::Ref<eng::Button> nextButton;

    GameData* gameData = nullptr;
    int currentLevel = 0;
    int totalLevels = 0;
    eng::Ref<LevelAttempt> attempt;

    void OnNextLevelClick();
    void OnReplyClick();
    void OnHomeClick();
    void OnDialogShownCompleted() {}

    // Counts the failed attempt of `time` seconds in the level's record and saves it.
    static void RecordFailedAttempt(GameData& data, int level, float time);
    // Whether the next button is offered for this level.
    static bool IsNextOffered(const GameData& data, int level, int totalLevels);

    void Start() override;
    static void Fields(eng::FieldSet& f);
};

}  // namespace game
