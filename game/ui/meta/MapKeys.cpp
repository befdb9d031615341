/*
 * Gives the UI focus to a playable button once, on the first update, and leaves it alone
 * afterwards.
 */
#include "game/ui/meta/MapKeys.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/ui/meta/BonusLevelUI.hpp"
#include "game/ui/meta/LevelUI.hpp"

void MapKeys::Fields(eng::FieldSet& f) { f("scrollRect", &MapKeys::scrollRect); }

eng::Component* MapKeys::PlayableButton() const {
    // Among open bonus levels the lowest number wins, whatever order the search returns them in.
    BonusLevelUI* bonus = nullptr;
    for (BonusLevelUI* b : scene().FindObjectsOfType<BonusLevelUI>())
        if (b->state == BonusLevelUI::BonusLevelState::Open && (!bonus || b->level < bonus->level)) bonus = b;
    if (bonus) return bonus;
    for (LevelUI* l : scene().FindObjectsOfType<LevelUI>())
        if (l->state == LevelUI::State::Next) return l;
    return nullptr;
}

void MapKeys::Update() {
    // After the map's own start has set the buttons' states and the scroll.
    if (placed_) return;
    // Set before the checks, so a map with nothing to play is not searched again each frame and
    // focus is never taken from the player later.
    placed_ = true;
    auto* ui = eng::UiSystem::of(scene().engine());
    eng::Component* playable = PlayableButton();
    if (!ui || !playable) return;
    if (auto* button = playable->GetComponent<eng::Selectable>()) ui->setFocus(button);
}
