/*
 * Shows the object once, on the first play of a chosen regular level, then fades it out. Start
 * either hides it at once or saves the flag and starts the coroutine, which ends by switching the
 * object off.
 */
#include "game/ui/level/KeysHint.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void KeysHint::Fields(eng::FieldSet& f) {
    f("showOnLevel", &KeysHint::showOnLevel)("seconds", &KeysHint::seconds)("fadeSeconds", &KeysHint::fadeSeconds);
}

void KeysHint::Start() {
    auto& prefs = eng::preferences(scene().engine());
    const bool firstTime = !GameManager::Level::isBonus && GameManager::Level::level == showOnLevel &&
                           prefs.GetInt(SHOWN_KEY, 0) == 0;
    if (!firstTime) {
        gameObject().SetActive(false);
        return;
    }
    prefs.SetInt(SHOWN_KEY, 1);
    group_ = GetComponent<eng::CanvasGroup>();
    StartCoroutine(ShowThenFade());
}

eng::Routine KeysHint::ShowThenFade() {
    co_await eng::WaitForSeconds{seconds};
    // Halfway through a 0.6 second fade, t is 0.3 and alpha 0.5. With fadeSeconds at 0 the loop is
    // skipped, so nothing divides by zero.
    for (float t = 0; t < fadeSeconds; t += time().deltaTime()) {
        if (group_) group_->alpha = 1 - std::clamp(t / fadeSeconds, 0.0f, 1.0f);
        co_await eng::NextFrame{};
    }
    gameObject().SetActive(false);
}

}  // namespace game
