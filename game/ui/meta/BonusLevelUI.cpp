/*
 * Drives one bonus level's map button: SetState gives it its look, and a click starts the level if
 * that state is open. The click hands the level, the bonus flag and the time limit on through
 * GameManager::Level, and saves the map's scroll position before loading the scene.
 */
#include "game/ui/meta/BonusLevelUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "game/core/GameManager.hpp"
#include "game/ui/meta/Dashboard.hpp"

void BonusLevelUI::Fields(eng::FieldSet& f) {
    f("level", &BonusLevelUI::level)("levelTime", &BonusLevelUI::levelTime)(
        "previousLevel", &BonusLevelUI::previousLevel)("closedSprite", &BonusLevelUI::closedSprite)(
        "passedSprite", &BonusLevelUI::passedSprite)("openSprite", &BonusLevelUI::openSprite)(
        "backgroundImage", &BonusLevelUI::backgroundImage)("state", &BonusLevelUI::state)(
        "dashboard", &BonusLevelUI::dashboard);
    f.method("OnBonusLevelClick", &BonusLevelUI::OnBonusLevelClick);
}

void BonusLevelUI::Start() {
    if (!dashboard) dashboard = scene().FindObjectOfType<Dashboard>();
}

void BonusLevelUI::OnBonusLevelClick() {
    if (state != BonusLevelState::Open) return;
    std::string sceneName = Dashboard::BonusLevelSceneName(level);
    // Checked before the shared fields are written, so a missing scene leaves them as they were.
    if (!scene().engine().sceneExists(sceneName)) return;
    GameManager::Level::level = level;
    GameManager::Level::isBonus = true;
    GameManager::Level::levelTime = levelTime;
    if (dashboard) dashboard->WriteCurrentScrollPosition();
    scene().engine().LoadScene(sceneName);
}

void BonusLevelUI::SetState(BonusLevelState st) {
    switch (st) {
        case BonusLevelState::Passed:
            if (backgroundImage) backgroundImage->sprite = passedSprite;
            break;
        case BonusLevelState::Open:
            if (backgroundImage) backgroundImage->sprite = openSprite;
            break;
        case BonusLevelState::Closed:
            if (backgroundImage) backgroundImage->sprite = closedSprite;
            break;
        // An unknown value changes neither the sprite nor the state.
        default:
            return;
    }
    // Stored even without an image, as OnBonusLevelClick depends on it.
    state = st;
}
