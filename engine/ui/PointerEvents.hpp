#pragma once
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"

namespace eng {

// One pointer's state as the user interface sees it. Positions are in screen
// pixels with the origin at the lower-left corner, y up (the space of the
// user-interface objects' world positions).
struct PointerEventData {
    int pointerId = 0;  // the mouse is 0, fingers 1 and up
    bool isMouse = true;
    Vec2 position;
    Vec2 delta;          // since the last event of this pointer
    Vec2 pressPosition;
    Vec2 scrollDelta;    // wheel notches, y up
    Ref<GameObject> pointerEnter;   // the topmost object under the pointer
    Ref<GameObject> pointerPress;   // the object that took the press
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;    // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool pressed = false;
    float pressTime = 0;
};

// Components that want pointer events implement these (several may be on
// one object; all of them are called).
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and a release on the same object, with no drag between.
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    // On the press, before any movement; may turn off the drag threshold.
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace eng
