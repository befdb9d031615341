#include "game/ui/level/BonusPassedDialog.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/ui/level/DialogSupport.hpp"

namespace game {

void BonusPassedDialog::Fields(eng::FieldSet& f) {
    f("coinsCollectedText", &BonusPassedDialog::coinsCollectedText);
    f.method("OnNextLevelClick", &BonusPassedDialog::OnNextLevelClick)
        .method("OnHomeClick", &BonusPassedDialog::OnHomeClick)
        .method("OnDialogShownCompleted", &BonusPassedDialog::OnDialogShownCompleted);
}

void BonusPassedDialog::Start() {
    dialogs::HoldHero(this);  // the attempt is over
    LevelAttempt* attempt = scene().FindObjectOfType<LevelAttempt>();
    if (coinsCollectedText) coinsCollectedText->text = std::to_string(attempt ? attempt->coinsCollectedInLevel : 0);
    // Every pass is appended, also a repeated one.
    GameManager::gameData.bonusLevels.push_back(GameData::BonusLevel{GameManager::Level::level});
    // The pass and the coins it brought are one change.
    if (attempt) {
        attempt->SaveWallet({.game = &GameManager::gameData});
    } else {
        eng::log::error("BonusPassedDialog: no level attempt in the scene");
        SaveFileSystem::SaveGameData(GameManager::gameData);
    }
    dialogs::Play(&SoundManager::bonusPassed, 0.5f);
}

void BonusPassedDialog::OnNextLevelClick() {
    const GameManager::BonusLevelData* bonus = nullptr;
    for (const auto& b : GameManager::bonusLevels)
        if (b.level == GameManager::Level::level) {
            bonus = &b;
            break;
        }
    // Without the map's table (a bonus level started on its own) there is no
    // level to go on to: the map decides what comes next.
    if (!bonus) {
        eng::log::error("BonusPassedDialog: bonus level " + std::to_string(GameManager::Level::level) +
                        " is not on the map; going to the map");
        OnHomeClick();
        return;
    }
    int next = bonus->previousLevel + 1;
    GameManager::Level::level = next;
    GameManager::Level::levelTime = 0;
    GameManager::Level::isBonus = false;
    scene().engine().LoadScene(dialogs::LevelScene(next));
}

void BonusPassedDialog::OnHomeClick() { scene().engine().LoadScene("DashboardScene"); }

}  // namespace game

