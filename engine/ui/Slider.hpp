#pragma once
#include <span>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace eng {

// A value between minValue and maxValue set by clicking or dragging along
// the control. The fill rectangle (or a filled image) and the handle follow it.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void SetValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Arrows along the slider move its value a step (one, or a tenth of the range).
    bool OnMove(Vec2 direction) override;

    static void Fields(FieldSet& f);
    void OnValidate() override;
    void Start() override;
    void LateUpdate() override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    void updateFromPointer(const PointerEventData& e);
    RectTransform* clickRect() const;
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float value_ = 0;
    Vec2 grabOffset_{};
};
std::span<const char* const> enumNames(Slider::Direction);

// A view onto content larger than itself, moved by dragging (with inertia and
// elastic edges) and by the mouse wheel.
class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of speed kept after one second
    float scrollSensitivity = 60;     // reference units per wheel notch
    UiEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    // 0 at the left/bottom end of the content, 1 at the right/top end.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);
    // Moves the content at once so that `target` (a rectangle inside it) lies
    // within the view, clear of its edges where there is room.
    void ScrollIntoView(const RectTransform& target);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    static void Fields(FieldSet& f);
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* view() const;
    struct Bounds {
        Vec2 min, max;
    };
    void updateBounds();
    Vec2 calculateOffset(Vec2 delta) const;
    void setContentPosition(Vec2 p);
    Bounds viewBounds_, contentBounds_;
    Vec2 pointerStart_{}, contentStart_{}, velocity_{}, prevPosition_{};
    bool dragging_ = false;
    bool hasPrev_ = false;
    int dragPointer_ = -1;
};
std::span<const char* const> enumNames(ScrollRect::MovementType);

}  // namespace eng
