/*
 * Shows one level button in its passed, next or closed look and answers a tap with either a shake
 * or a scene load. SetState stores the state that OnLevelClick later branches on, so the picture
 * and the behaviour change together. A tap on a playable level puts the choice into the static
 * GameManager::Level fields, has the dashboard write its scroll position and only then loads the
 * scene. The shake runs as a coroutine guarded by shaking_, so two shakes never move the same
 * button at once.
 */
#include "game/ui/meta/LevelUI.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SoundManager.hpp"
#include "game/ui/meta/Dashboard.hpp"

void LevelUI::Fields(eng::FieldSet& f) {
    f("level", &LevelUI::level)("closedSprite", &LevelUI::closedSprite)("passedSprite", &LevelUI::passedSprite)(
        "nextSprite", &LevelUI::nextSprite)("backgroundImage", &LevelUI::backgroundImage)(
        "starsImage", &LevelUI::starsImage)("stars0", &LevelUI::stars0)("stars1", &LevelUI::stars1)(
        "stars2", &LevelUI::stars2)("stars3", &LevelUI::stars3)("levelText", &LevelUI::levelText)(
        "state", &LevelUI::state)("dashboard", &LevelUI::dashboard);
    f("lockedSound", &LevelUI::lockedSound)("lockedShakeSeconds", &LevelUI::lockedShakeSeconds)(
        "lockedShakeDistance", &LevelUI::lockedShakeDistance);
    f.method("OnLevelClick", &LevelUI::OnLevelClick);
}

void LevelUI::Start() {
    // A dashboard set in the scene data is kept; the search runs only when the field is empty.
    if (!dashboard) dashboard = scene().FindObjectOfType<Dashboard>();
}

void LevelUI::OnLevelClick() {
    if (state == State::Closed) {
        // A tap on a closed level is answered, once per shake.
        if (shaking_) return;
        if (auto* sound = SoundManager::instance.get()) sound->PlayClip(lockedSound, 0.5f);
        StartCoroutine(ShakeLocked());
        return;
    }
    std::string sceneName = Dashboard::LevelSceneName(level);
    // The state was decided when the map started; the scene may have gone since.
    if (!scene().engine().sceneExists(sceneName)) return;
    // These fields are static, so they outlive the map and must be set before the load. isBonus is
    // written too, or a true left by a bonus level would still stand.
    GameManager::Level::level = level;
    GameManager::Level::isBonus = false;
    GameManager::Level::levelTime = 0;
    if (auto* sound = SoundManager::instance.get()) sound->PlayClip(sound->buttonClick, 0.3f);
    // Written before the load is asked for: outside a frame the load happens at
    // once and takes the map with it.
    if (dashboard) dashboard->WriteCurrentScrollPosition();
    scene().engine().LoadScene(sceneName);
}

// A quick side-to-side shake that dies away, back exactly where it began.
eng::Routine LevelUI::ShakeLocked() {
    auto* rect = GetComponent<eng::RectTransform>();
    if (!rect) co_return;
    // Set after the rect check, or a button without a rect would stay marked as shaking and ignore
    // later taps.
    shaking_ = true;
    const eng::Vec2 home = rect->anchoredPosition();
    // The floor of 0.05 keeps the division by length below away from zero.
    const float length = std::max(0.05f, lockedShakeSeconds);
    for (float t = 0; t < length; t += time().deltaTime()) {
        // Falls from 1 to 0 over the shake. With the defaults, at 0.175 of 0.35 seconds it is 0.5,
        // so the swing reaches at most 7 to either side. The sine makes 9 swings a second, about
        // three in all.
        const float fade = 1 - t / length;
        rect->setAnchoredPosition({home.x + lockedShakeDistance * fade * std::sin(t * 2 * 3.14159265f * 9), home.y});
        co_await eng::NextFrame{};
    }
    // The last step rarely lands on zero offset, so home is put back exactly and repeated shakes
    // don't add up to a drift.
    rect->setAnchoredPosition(home);
    shaking_ = false;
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
            // Only shows the image; which stars it holds comes from SetStars.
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

// Touches the picture and not its visibility, so it can be called before or after SetState.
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
