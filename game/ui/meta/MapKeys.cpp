#include "game/ui/meta/MapKeys.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/meta/BonusLevelUI.hpp"
#include "game/ui/meta/LevelUI.hpp"

void MapKeys::Fields(eng::FieldSet& f) {
    f("scrollRect", &MapKeys::scrollRect)("speed", &MapKeys::speed)(
        "acceleration", &MapKeys::acceleration);
}

eng::Component* MapKeys::PlayableButton() const {
    BonusLevelUI* bonus = nullptr;
    for (BonusLevelUI* b : scene().FindObjectsOfType<BonusLevelUI>())
        if (b->state == BonusLevelUI::BonusLevelState::Open && (!bonus || b->level < bonus->level)) bonus = b;
    if (bonus) return bonus;
    for (LevelUI* l : scene().FindObjectsOfType<LevelUI>())
        if (l->state == LevelUI::State::Next) return l;
    return nullptr;
}

void MapKeys::Update() {
    using eng::Input;
    using eng::KeyCode;
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) {
        eng::Component* button = PlayableButton();
        if (auto* bonus = dynamic_cast<BonusLevelUI*>(button)) bonus->OnBonusLevelClick();
        else if (auto* level = dynamic_cast<LevelUI*>(button)) level->OnLevelClick();
        if (button) return;
    }
    int dir = (Input::GetKey(KeyCode::RightArrow) ? 1 : 0) - (Input::GetKey(KeyCode::LeftArrow) ? 1 : 0);
    if (dir != direction_) held_ = 0;
    direction_ = dir;
    if (dir == 0 || !scrollRect || !scrollRect->content || scrollRect->dragging()) return;
    held_ += eng::Time::deltaTime();
    float ramp = std::min(1.0f, 0.25f + held_ * acceleration);
    eng::RectTransform& content = *scrollRect->content;
    eng::RectTransform* view = scrollRect->viewport ? scrollRect->viewport.get() : scrollRect->GetComponent<eng::RectTransform>();
    if (!view) return;
    // Right shows what lies further right: the content moves left.
    float left = content.offsetMin().x - float(dir) * speed * ramp * eng::Time::deltaTime();
    float minLeft = std::min(0.0f, view->rect().width - content.rect().width);
    float clamped = std::clamp(left, minLeft, 0.0f);
    eng::Vec2 pos = content.anchoredPosition();
    pos.x += clamped - content.offsetMin().x;
    content.setAnchoredPosition(pos);
    scrollRect->StopMovement();
}
