#pragma once
#include <set>
#include <span>

#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UiEvent.hpp"

namespace eng {

class FieldSet;

// Tints a control's graphic by its state.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};
void readField(const nlohmann::json& j, ColorBlock& v, LoadContext& ctx);

// Pictures a control shows instead of its own in some states.
struct SpriteState {
    Sprite highlightedSprite, pressedSprite, disabledSprite;
};
void readField(const nlohmann::json& j, SpriteState& v, LoadContext& ctx);

// Base of the controls: whether the player can use it and how it looks in
// each state (normal, highlighted under the mouse, pressed, disabled).
//
// Keys and the gamepad reach it through the focus (UiSystem): `navigation`
// None keeps a control out of it (the hero's on-screen pad), `focusFirst`
// makes it the one a dialog opens with.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Disabled };
    enum class Navigation { None, Automatic };
    // The frame that shows the focus: a box, or a ring for round controls.
    // Auto takes a ring for a control about as wide as it is high.
    enum class FocusShape { Auto, Box, Round };

    bool interactable = true;
    Navigation navigation = Navigation::Automatic;
    bool focusFirst = false;
    FocusShape focusShape = FocusShape::Auto;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // the Image on the same object when not set
    ColorBlock colors;
    SpriteState spriteState;

    // interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    State currentState() const;
    // The tint the target graphic is fading to.
    Color targetTint() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    // The focus: shown as highlighted while the player uses keys.
    void setFocused(bool focused, bool shown);
    bool focused() const { return focused_; }
    // Return or the gamepad's A on the focused control.
    virtual void OnSubmit() {}
    // An arrow on the focused control; true when the control used it (a slider
    // along its axis) instead of the focus moving on.
    virtual bool OnMove(Vec2 direction) {
        (void)direction;
        return false;
    }

    static void Fields(FieldSet& f);
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    // Pointers currently pressing this control (several fingers may).
    std::set<int> pressedBy_;
    bool hovered_ = false;
    bool focused_ = false;
    bool focusShown_ = false;
    float submitFlash_ = 0;  // seconds left of the pressed look after a submit

private:
    void applyTransition(bool instant);
    Sprite normalSprite_;
    bool haveNormalSprite_ = false;
    bool firstFrame_ = true;
    Color fadeFrom_{1, 1, 1, 1};
    Color fadeTo_{1, 1, 1, 1};
    float fadeT_ = 1;
};
std::span<const char* const> enumNames(Selectable::Transition);
std::span<const char* const> enumNames(Selectable::Navigation);
std::span<const char* const> enumNames(Selectable::FocusShape);

// A push button: onClick for a press and release on it, onPress and
// onRelease for buttons that act while held (the hero's move buttons).
// `shortcuts` click it from the keys wherever the focus is, while nothing
// covers it: a dialog's close button takes Cancel, the pause button Pause.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    UiEvent<> onPress;
    UiEvent<> onRelease;
    std::vector<UiAction> shortcuts;

    bool hasShortcut(UiAction a) const;
    void OnSubmit() override;

    // Held by at least one pointer.
    bool IsHeld() const { return !pressedBy_.empty(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;
    static void Fields(FieldSet& f);
};

class ToggleGroup;

// An on/off switch; its graphic (a tick) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    static void Fields(FieldSet& f);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();
    bool isOn_ = false;
};

// At most one toggle of the group is on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle& t);
    bool AnyTogglesOn() const;
    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    static void Fields(FieldSet& f);

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
