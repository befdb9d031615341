/*
 * Drives two controls that move rectangles by pointer, keys or wheel. The slider keeps a value and
 * shows it through the anchors of its fill and handle; a pointer position is turned back into a
 * value in the rectangle those anchors refer to. The scroll area moves its content by
 * anchoredPosition. It measures view and content in the viewport's own space, and these bounds
 * must be fresh before an offset is computed from them. Dragging and the wheel set the position at
 * once, while LateUpdate adds the spring back to the edge and the glide after a drag.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"

namespace eng {

std::span<const char* const> enumNames(Slider::Direction) {
    static const char* n[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    return n;
}
std::span<const char* const> enumNames(ScrollRect::MovementType) {
    static const char* n[] = {"Unrestricted", "Elastic", "Clamped"};
    return n;
}

// Axis 0 is x and anything else y, which lets one loop body serve both directions.
static float& at(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
static float at(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// --- Slider ---------------------------------------------------------------------

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A range that runs downwards works: from 10 to 0 the
    // value 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * mathf::Clamp01(n)); }

void Slider::set(float v, bool notify) {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // No event for an unchanged value, so a handler that sets the same value again does not loop.
    if (v == value_) {
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        auto* img = fill->GetComponent<Image>();
        // A filled image is cut by its fill amount and keeps its rectangle; any other fill is
        // stretched through its anchors.
        if (img && img->type == Image::Type::Filled) {
            img->fillAmount = n;
        } else {
            Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
            // At 0.25 the fill covers 0 to 0.25 of its parent, or 0.75 to 1 when reversed. The
            // anchors across the slider stay as they are.
            if (reversed()) {
                at(lo, a) = 1 - n;
                at(hi, a) = 1;
            } else {
                at(lo, a) = 0;
                at(hi, a) = n;
            }
            fill->setAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        at(lo, a) = at(hi, a) = reversed() ? 1 - n : n;
        handle->setAnchors(lo, hi);
    }
}

// The handle's anchors are fractions of its parent, so the pointer is measured in that same
// parent; the fill's parent and then the slider itself stand in for it.
RectTransform* Slider::clickRect() const {
    if (RectTransform* h = handleRect.get(); h && h->parentRect()) return h->parentRect();
    if (RectTransform* f = fillRect.get(); f && f->parentRect()) return f->parentRect();
    return GetComponent<RectTransform>();
}

void Slider::updateFromPointer(const PointerEventData& e) {
    RectTransform* area = clickRect();
    if (!area) return;
    Rect r = area->rect();
    Vec2 local = area->ScreenToLocal(e.position) - grabOffset_;
    float len = at(r.size(), axis());
    if (len <= 0) return;
    // In an area 200 wide with its pivot in the middle, the left edge is at -100, so a local x of
    // -50 gives 50 / 200 = 0.25.
    float n = mathf::Clamp01((at(local, axis()) - at(r.min(), axis())) / len);
    setNormalizedValue(reversed() ? 1 - n : n);
}

// False lets the focus move on: for an arrow across the slider or a control not in use. An arrow
// along it is used up even at the end of the range. When reversed, the arrow is turned round so
// the handle moves the way it points.
bool Slider::OnMove(Vec2 d) {
    float along = axis() == 0 ? d.x : d.y;
    if (along == 0 || !IsInteractable()) return false;
    if (reversed()) along = -along;
    float step = wholeNumbers ? 1.0f : (maxValue - minValue) / 10.0f;
    setValue(value_ + (along > 0 ? step : -step));
    return true;
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    grabOffset_ = {};
    // Grabbing the handle keeps its offset, so the value does not jump.
    RectTransform* h = handleRect.get();
    if (h && h->ContainsScreenPoint(e.position)) {
        RectTransform* area = clickRect();
        Vec3 hw = h->transform().position();
        // The distance from the handle's pivot to the pointer, taken off again in
        // updateFromPointer: grabbed 8 units right of the pivot, the handle stays 8 units left of
        // the pointer.
        if (area) grabOffset_ = area->ScreenToLocal(e.position) - area->ScreenToLocal(hw.xy());
    } else {
        updateFromPointer(e);
    }
}

// The value follows from the first small movement, without waiting for the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    updateFromPointer(e);
}

// Corrects the stored value without raising onValueChanged.
void Slider::OnValidate() {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(value_, lo, hi);
    if (wholeNumbers) value_ = std::round(value_);
}

void Slider::Start() { updateVisuals(); }
void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated each frame so that a changed range or direction shows without a new value being
    // set.
    updateVisuals();
}

void Slider::Fields(FieldSet& f) {
    Selectable::Fields(f);
    f("fillRect", &Slider::fillRect)("handleRect", &Slider::handleRect)("direction", &Slider::direction);
    f("minValue", &Slider::minValue)("maxValue", &Slider::maxValue)("wholeNumbers", &Slider::wholeNumbers);
    f("value", &Slider::value_)("onValueChanged", &Slider::onValueChanged);
}

// --- ScrollRect -------------------------------------------------------------------

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

// Without a view or content the old bounds stay. The box around all four corners is taken, so
// rotated content is measured by its full extent.
void ScrollRect::updateBounds() {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c) return;
    Rect vr = v->rect();
    viewBounds_ = {vr.min(), vr.max()};
    // The content's corners in the viewport's space.
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& p : corners) {
        Vec2 l = v->ScreenToLocal(p.xy());
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    // Content smaller than the view sits where its pivot puts it.
    Vec2 size = hi - lo, vsize = viewBounds_.max - viewBounds_.min;
    Vec2 pv = c->pivot();
    for (int a = 0; a < 2; ++a) {
        // The content box is padded to the size of the view. With a view of 100, content of 60 and
        // a pivot at 1, all 40 go below, so the content rests at the top.
        float excess = at(vsize, a) - at(size, a);
        if (excess > 0) {
            at(lo, a) -= excess * at(pv, a);
            at(hi, a) += excess * (1 - at(pv, a));
        }
    }
    contentBounds_ = {lo, hi};
}

// The shift that brings the content back over the view once it has moved by `delta`; zero while it
// covers the view. With a view of 0 to 100 and content from 10 to 300 it is -10. One edge per axis
// is enough, as updateBounds makes the content at least as large as the view.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 lo = contentBounds_.min + delta, hi = contentBounds_.max + delta;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        if (at(lo, a) > at(viewBounds_.min, a)) at(offset, a) = at(viewBounds_.min, a) - at(lo, a);
        else if (at(hi, a) < at(viewBounds_.max, a)) at(offset, a) = at(viewBounds_.max, a) - at(hi, a);
    }
    return offset;
}

// The visible stretch grows ever more slowly and stays below the view's size: 100 units too far in
// a view of 100 shows about 35.
static float rubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * mathf::Sign(overStretching);
}

// An axis that is switched off keeps its position. Nothing is raised when the position does not
// change.
void ScrollRect::setContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    c->setAnchoredPosition(p);
    updateBounds();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::ScrollIntoView(const RectTransform& target) {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c || !isActiveAndEnabled()) return;
    updateBounds();
    Vec3 corners[4];
    target.GetWorldCorners(corners);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& p : corners) {
        Vec2 l = v->ScreenToLocal(p.xy());
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    Vec2 delta{};
    for (int a = 0; a < 2; ++a) {
        // The margin takes at most half the room beside the target: a view of 100 and a target of
        // 90 leave 10, so it is 5 and not 10. A target larger than the view gets none.
        float vmin = at(viewBounds_.min, a), vmax = at(viewBounds_.max, a);
        // A tenth of the view stays between the target and the edge it came from.
        float margin = std::clamp((vmax - vmin) * 0.1f, 0.0f, std::max(0.0f, ((vmax - vmin) - (at(hi, a) - at(lo, a))) / 2));
        if (at(lo, a) < vmin + margin) at(delta, a) = vmin + margin - at(lo, a);
        else if (at(hi, a) > vmax - margin) at(delta, a) = vmax - margin - at(hi, a);
    }
    if (delta == Vec2{}) return;
    Vec2 pos = c->anchoredPosition() + delta;
    // Near the content's end the target may end up closer to the edge than the margin, since the
    // content must still cover the view.
    if (movementType != MovementType::Unrestricted) pos += calculateOffset(pos - c->anchoredPosition());
    velocity_ = {};
    setContentPosition(pos);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // The first finger owns the drag; a second one is ignored until it ends.
    if (!isActiveAndEnabled() || !content || dragging_) return;
    updateBounds();
    // From where the finger went down: the content follows it exactly, the
    // drag threshold included.
    pointerStart_ = view()->ScreenToLocal(e.pressPosition);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_ || !isActiveAndEnabled() || !content) return;
    updateBounds();
    Vec2 local = view()->ScreenToLocal(e.position);
    // Worked out from the start of the drag and not added up per event, so corrections at the edge
    // do not build up.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    // The bounds were measured at the present position, so the offset is asked for the distance
    // from there.
    Vec2 offset = calculateOffset(pos - content->anchoredPosition());
    pos += offset;
    // The position is now at the edge; elastic movement gives part of the pull back. Pulled 100
    // too far in a view of 100, the content stands about 35 past the edge.
    if (movementType == MovementType::Elastic) {
        Vec2 vsize = viewBounds_.max - viewBounds_.min;
        for (int a = 0; a < 2; ++a)
            if (at(offset, a) != 0) at(pos, a) -= rubberDelta(at(offset, a), at(vsize, a));
    }
    setContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId == dragPointer_) {
        dragging_ = false;
        dragPointer_ = -1;
    }
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    updateBounds();
    // The wheel's up moves the content down, to show what lies above.
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;
    if (vertical && !horizontal) {
        // The stronger of the two wheel directions drives the one axis that scrolls.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        // The wheel turned down moves a sideways list on (to the right).
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = -delta.y;
        delta.y = 0;
    }
    Vec2 pos = content->anchoredPosition() + delta * scrollSensitivity;
    // The wheel stops at the edge even with elastic movement.
    if (movementType != MovementType::Unrestricted) pos += calculateOffset(pos - content->anchoredPosition());
    setContentPosition(pos);
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    float dt = time().deltaTime();
    Vec2 offset = calculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{}) && dt > 0) {
        Vec2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Decided per axis: one may spring back to its edge while the other still glides.
            if (movementType == MovementType::Elastic && at(offset, a) != 0) {
                float speed = at(velocity_, a);
                float cur = at(pos, a);
                at(pos, a) = mathf::SmoothDamp(cur, cur + at(offset, a), speed, elasticity, 1e30f, dt);
                // Below one unit a second the speed becomes zero, so the movement comes to an end.
                if (std::fabs(speed) < 1) speed = 0;
                at(velocity_, a) = speed;
            } else if (inertia) {
                // The power of dt makes the slowing independent of the frame rate: a rate of 0.25
                // leaves half the speed after half a second and a quarter after a whole one.
                at(velocity_, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(at(velocity_, a)) < 1) at(velocity_, a) = 0;
                at(pos, a) += at(velocity_, a) * dt;
            } else {
                at(velocity_, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = calculateOffset(pos - c->anchoredPosition());
            pos += offset;
        }
        setContentPosition(pos);
    }
    // While dragging, the speed follows the movement since the last frame, smoothed by a share of
    // dt * 10: at 0.02 s a frame, a fifth of the difference. It is what the glide starts with
    // after release.
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
    }
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // The old position must not count after a pause, or the first difference could be taken for a
    // fast drag.
    hasPrev_ = false;
}

// 0 shows the left or lower end of the content, 1 the right or upper end. With a view of 0 to 100
// and content from -50 to 250 it is 50 / 200 = 0.25.
Vec2 ScrollRect::normalizedPosition() const {
    const_cast<ScrollRect*>(this)->updateBounds();
    Vec2 out{};
    for (int a = 0; a < 2; ++a) {
        float csize = at(contentBounds_.max, a) - at(contentBounds_.min, a);
        float vsize = at(viewBounds_.max, a) - at(viewBounds_.min, a);
        // Content that fits has nothing to scroll, and the division below would be by zero or
        // nearly so.
        if (csize <= vsize + 0.001f) {
            at(out, a) = at(viewBounds_.min, a) > at(contentBounds_.min, a) ? 1.0f : 0.0f;
            continue;
        }
        at(out, a) = (at(viewBounds_.min, a) - at(contentBounds_.min, a)) / (csize - vsize);
    }
    return out;
}

// The axes are set one after the other, so a change in both raises onValueChanged twice.
void ScrollRect::setNormalizedPosition(Vec2 p) {
    setHorizontalNormalizedPosition(p.x);
    setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    float csize = contentBounds_.max.x - contentBounds_.min.x, vsize = viewBounds_.max.x - viewBounds_.min.x;
    // The reverse of normalizedPosition: 0.25 with content of 300 in a view of 100 puts the
    // content's left edge 50 before the view's. The value is not limited to 0..1.
    float wantMin = viewBounds_.min.x - v * (csize - vsize);
    Vec2 pos = c->anchoredPosition();
    pos.x += wantMin - contentBounds_.min.x;
    bool h = horizontal;
    // setContentPosition ignores an axis that is switched off, so it is switched on for this one
    // call.
    horizontal = true;
    setContentPosition(pos);
    horizontal = h;
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
    RectTransform* c = content.get();
    if (!c) return;
    updateBounds();
    float csize = contentBounds_.max.y - contentBounds_.min.y, vsize = viewBounds_.max.y - viewBounds_.min.y;
    // Since y runs up, 0 shows the bottom of the content and 1 its top, where a list usually
    // begins.
    float wantMin = viewBounds_.min.y - v * (csize - vsize);
    Vec2 pos = c->anchoredPosition();
    pos.y += wantMin - contentBounds_.min.y;
    bool vv = vertical;
    vertical = true;
    setContentPosition(pos);
    vertical = vv;
}

void ScrollRect::Fields(FieldSet& f) {
    f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal);
    f("vertical", &ScrollRect::vertical)("movementType", &ScrollRect::movementType)("elasticity", &ScrollRect::elasticity);
    f("inertia", &ScrollRect::inertia)("decelerationRate", &ScrollRect::decelerationRate);
    f("scrollSensitivity", &ScrollRect::scrollSensitivity)("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace eng
