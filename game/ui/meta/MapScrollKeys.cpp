/*
 * Moves the scroll view's content sideways while an arrow key is held, speeding up from a slow
 * start and stopping at the content's ends.
 */
#include "game/ui/meta/MapScrollKeys.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"

TAMBERLO_COMPONENT(MapScrollKeys);

void MapScrollKeys::Fields(eng::FieldSet& f) {
    f("scrollRect", &MapScrollKeys::scrollRect)("speed", &MapScrollKeys::speed)(
        "acceleration", &MapScrollKeys::acceleration);
}

void MapScrollKeys::Update() {
    using eng::Input;
    using eng::KeyCode;
    // Both arrows held together cancel out to 0.
    int dir = (Input::GetKey(KeyCode::RightArrow) ? 1 : 0) - (Input::GetKey(KeyCode::LeftArrow) ? 1 : 0);
    if (dir != direction_) held_ = 0;
    direction_ = dir;
    if (dir == 0 || !scrollRect || !scrollRect->content || scrollRect->dragging()) return;
    held_ += eng::Time::deltaTime();
    // Starts at a quarter of full speed. With an acceleration of 4 it reaches 1 after 0.1875
    // seconds.
    float ramp = std::min(1.0f, 0.25f + held_ * acceleration);
    eng::RectTransform& content = *scrollRect->content;
    eng::RectTransform* view = scrollRect->viewport ? scrollRect->viewport.get() : scrollRect->GetComponent<eng::RectTransform>();
    if (!view) return;
    // Right shows what lies further right: the content moves left.
    float left = content.offsetMin().x - float(dir) * speed * ramp * eng::Time::deltaTime();
    // A view of 1000 over content of 3000 lets the left edge run from -2000 to 0. Content narrower
    // than the view gives 0, which pins it.
    float minLeft = std::min(0.0f, view->rect().width - content.rect().width);
    float clamped = std::clamp(left, minLeft, 0.0f);
    eng::Vec2 pos = content.anchoredPosition();
    // Applied as a difference, since the anchored position and the left edge are measured from
    // different points.
    pos.x += clamped - content.offsetMin().x;
    content.setAnchoredPosition(pos);
    scrollRect->StopMovement();
}
