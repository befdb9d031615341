#include "game/ui/meta/LevelUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/ui/meta/Dashboard.hpp"

void LevelUI::Fields(eng::FieldSet& f) {
    f("level", &LevelUI::level)("closedSprite", &LevelUI::closedSprite)("passedSprite", &LevelUI::passedSprite)(
        "nextSprite", &LevelUI::nextSprite)("backgroundImage", &LevelUI::backgroundImage)(
        "starsImage", &LevelUI::starsImage)("stars0", &LevelUI::stars0)("stars1", &LevelUI::stars1)(
        "stars2", &LevelUI::stars2)("stars3", &LevelUI::stars3)("levelText", &LevelUI::levelText)(
        "state", &LevelUI::state)("dashboard", &LevelUI::dashboard);
    f.method("OnLevelClick", &LevelUI::OnLevelClick);
}

void LevelUI::Start() {
    if (!dashboard) dashboard = scene().FindObjectOfType<Dashboard>();
}

void LevelUI::OnLevelClick() {
    if (state == State::Closed) return;
    std::string sceneName = Dashboard::LevelSceneName(level);
    // The state was decided when the map started; the scene may have gone since.
    if (!scene().engine().sceneExists(sceneName)) return;
    GameManager::Level::level = level;
    GameManager::Level::isBonus = false;
    GameManager::Level::levelTime = 0;
    if (auto* sound = SoundManager::instance.get()) sound->PlayClip(sound->buttonClick, 0.3f);
    // Written before the load is asked for: outside a frame the load happens at
    // once and takes the map with it.
    if (dashboard) dashboard->WriteCurrentScrollPosition();
    scene().engine().LoadScene(sceneName);
}

void LevelUI::SetState(State st) {
    auto hideDetails = [this] {
        if (starsImage) starsImage->gameObject().SetActive(false);
        if (levelText) levelText->gameObject().SetActive(false);
    };
    switch (st) {
        case State::Passed:
            if (backgroundImage) backgroundImage->sprite = passedSprite;
            if (levelText) {
                levelText->gameObject().SetActive(true);
                levelText->text = std::to_string(level);
            }
            if (starsImage) starsImage->gameObject().SetActive(true);
            state = State::Passed;
            break;
        case State::Next:
            if (backgroundImage) backgroundImage->sprite = nextSprite;
            hideDetails();
            state = State::Next;
            break;
        case State::Closed:
            if (backgroundImage) backgroundImage->sprite = closedSprite;
            hideDetails();
            state = State::Closed;
            break;
    }
}

void LevelUI::SetStars(int numStars) {
    if (!starsImage) return;
    switch (numStars) {
        case 0: starsImage->sprite = stars0; break;
        case 1: starsImage->sprite = stars1; break;
        case 2: starsImage->sprite = stars2; break;
        case 3: starsImage->sprite = stars3; break;
        default: break;  // the template's picture stays
    }
}
