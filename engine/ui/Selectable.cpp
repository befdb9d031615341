/*
 * Runs the common behaviour of the controls and builds buttons and toggles on it. Pointer, focus
 * and submit calls only change a few state fields; the current state is worked out from them on
 * demand, and once a frame LateUpdate carries it over to the target graphic as a tint or a sprite.
 * Buttons turn presses into events, counting several pointers as one hold. Toggles keep an on/off
 * value and settle with their group which of them stays on. Disabling a control drops its presses
 * and gives the graphic its own look back.
 */
#include "engine/ui/Selectable.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"

namespace eng {

// The names stand in the order of the enumerators, so a name's index equals the enumerator's
// value.
std::span<const char* const> enumNames(Selectable::Transition) {
    static const char* n[] = {"None", "ColorTint", "SpriteSwap"};
    return n;
}

std::span<const char* const> enumNames(Selectable::Navigation) {
    static const char* n[] = {"None", "Automatic"};
    return n;
}
std::span<const char* const> enumNames(Selectable::FocusShape) {
    static const char* n[] = {"Auto", "Box", "Round"};
    return n;
}

namespace {
// A submit has no pointer to hold the control down, so this keeps the pressed look visible: about
// seven frames at 60 a second.
constexpr float kSubmitFlashSeconds = 0.12f;
}

// Keys that are absent leave their member as it was, so a partial object changes only what it
// names. The place grows by the key while a member is read, so that a failure names the exact
// member, and is put back for the caller at the end.
void readField(const nlohmann::json& j, ColorBlock& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected { \"normalColor\": ..., \"pressedColor\": ... }");
    std::string base = ctx.place;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.place = base + "." + it.key();
        const std::string& k = it.key();
        if (k == "normalColor") readField(it.value(), v.normalColor, ctx);
        else if (k == "highlightedColor") readField(it.value(), v.highlightedColor, ctx);
        else if (k == "pressedColor") readField(it.value(), v.pressedColor, ctx);
        else if (k == "disabledColor") readField(it.value(), v.disabledColor, ctx);
        else if (k == "colorMultiplier") readField(it.value(), v.colorMultiplier, ctx);
        else if (k == "fadeDuration") readField(it.value(), v.fadeDuration, ctx);
        else ctx.fail("unknown colour \"" + k + "\"");
    }
    ctx.place = base;
}

void readField(const nlohmann::json& j, SpriteState& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected { \"pressedSprite\": ..., \"disabledSprite\": ... }");
    std::string base = ctx.place;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.place = base + "." + it.key();
        const std::string& k = it.key();
        if (k == "highlightedSprite") readField(it.value(), v.highlightedSprite, ctx);
        else if (k == "pressedSprite") readField(it.value(), v.pressedSprite, ctx);
        else if (k == "disabledSprite") readField(it.value(), v.disabledSprite, ctx);
        else ctx.fail("unknown sprite \"" + k + "\"");
    }
    ctx.place = base;
}

// --- Selectable ----------------------------------------------------------------

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::interactableOf(gameObject()); }

// The order of the tests is the priority: a disabled control shows no press, and a press hides the
// highlight. Focus counts only while it is meant to be shown.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (!pressedBy_.empty() || submitFlash_ > 0) return State::Pressed;
    if (hovered_ || (focused_ && focusShown_)) return State::Highlighted;
    return State::Normal;
}

Color Selectable::targetTint() const {
    Color c = colors.normalColor;
    switch (currentState()) {
        case State::Normal: c = colors.normalColor; break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // The multiplier also scales alpha, and each channel stops at 1: with 2, a channel of 0.4
    // becomes 0.8 and one of 0.78 becomes 1.
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Selectable::applyTransition(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        Color want = targetTint();
        // A new target starts the fade from the tint on screen, so a state that changes in
        // mid-fade causes no jump.
        if (!(want == fadeTo_)) {
            fadeFrom_ = g->stateTint;
            fadeTo_ = want;
            fadeT_ = 0;
        }
        // A duration of zero or less takes the first branch, which also avoids dividing by zero.
        // With 0.1 s and frames of 0.02 s each frame adds 0.2, so the fade takes about five
        // frames.
        if (instant || colors.fadeDuration <= 0) fadeT_ = 1;
        else fadeT_ = std::min(1.0f, fadeT_ + time().deltaTime() / colors.fadeDuration);
        g->stateTint = Color::Lerp(fadeFrom_, fadeTo_, fadeT_);
    } else if (transition == Transition::SpriteSwap) {
        auto* img = dynamic_cast<Image*>(g);
        if (!img) return;
        State s = currentState();
        const Sprite* swap = s == State::Pressed       ? &spriteState.pressedSprite
                             : s == State::Highlighted ? &spriteState.highlightedSprite
                             : s == State::Disabled    ? &spriteState.disabledSprite
                                                       : nullptr;
        if (swap && *swap) {
            // The control's own sprite is saved only on the first swap. Going straight from
            // highlighted to pressed would otherwise save the highlighted sprite as the normal
            // one.
            if (!haveNormalSprite_) {
                normalSprite_ = img->sprite;
                haveNormalSprite_ = true;
            }
            img->sprite = *swap;
        } else if (haveNormalSprite_) {
            // Reached in the normal state and also when the state has no sprite set.
            img->sprite = normalSprite_;
            haveNormalSprite_ = false;
        }
    }
}

void Selectable::setFocused(bool focused, bool shown) {
    focused_ = focused;
    focusShown_ = focused && shown;
}

void Selectable::LateUpdate() {
    if (submitFlash_ > 0) submitFlash_ = std::max(0.0f, submitFlash_ - time().deltaTime());
    // The first frame after a start or an enable jumps to the state's look instead of fading in.
    applyTransition(firstFrame_);
    firstFrame_ = false;
}

// The press and hover are dropped here, so the control does not come back pressed or highlighted.
// The tint and the fade target are reset together, because applyTransition compares the wanted
// tint with the target to notice a change.
void Selectable::OnDisable() {
    pressedBy_.clear();
    hovered_ = false;
    submitFlash_ = 0;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) {
        g->stateTint = {1, 1, 1, 1};
        fadeTo_ = {1, 1, 1, 1};
    }
    if (haveNormalSprite_)
        if (auto* img = dynamic_cast<Image*>(targetGraphic.get())) img->sprite = normalSprite_;
    haveNormalSprite_ = false;
    firstFrame_ = true;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    pressedBy_.insert(e.pointerId);
}
// Not tied to IsInteractable, so a press that began before the control was disabled still ends.
void Selectable::OnPointerUp(PointerEventData& e) { pressedBy_.erase(e.pointerId); }
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::Fields(FieldSet& f) {
    f("interactable", &Selectable::interactable)("transition", &Selectable::transition);
    f("navigation", &Selectable::navigation)("focusFirst", &Selectable::focusFirst)("focusShape", &Selectable::focusShape);
    f("targetGraphic", &Selectable::targetGraphic)("colors", &Selectable::colors)("spriteState", &Selectable::spriteState);
}

// --- Button ----------------------------------------------------------------------

void Button::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Only the first pointer raises onPress. With two fingers, the first down presses, the second
    // down and the first up do nothing, and the last up releases.
    bool first = pressedBy_.empty();
    Selectable::OnPointerDown(e);
    if (first && !pressedBy_.empty()) onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    // Read before the base class erases the pointer; a pointer that never pressed this button
    // raises no release.
    bool held = pressedBy_.count(e.pointerId) > 0;
    Selectable::OnPointerUp(e);
    if (held && pressedBy_.empty()) onRelease.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

bool Button::hasShortcut(UiAction a) const { return std::find(shortcuts.begin(), shortcuts.end(), a) != shortcuts.end(); }

void Button::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // Starts the pressed look by time alone: pressedBy_ stays untouched, so a submit raises
    // neither onPress nor onRelease.
    submitFlash_ = kSubmitFlashSeconds;
    onClick.Invoke();
}

void Button::OnDisable() {
    // Must be read before the base class clears the pointers.
    bool wasHeld = IsHeld();
    Selectable::OnDisable();
    // A hidden hold button lets go (the hero stops when the controls hide).
    if (wasHeld && !gameObject().isDestroying()) onRelease.Invoke();
}

void Button::Fields(FieldSet& f) {
    Selectable::Fields(f);
    f("onClick", &Button::onClick)("onPress", &Button::onPress)("onRelease", &Button::onRelease);
    f("shortcuts", &Button::shortcuts);
}

// --- Toggle ----------------------------------------------------------------------

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

// Setting the present value does nothing, so handlers hear only real changes. The value is stored
// before the group is told, and the other toggles' handlers therefore run before this one's own.
void Toggle::set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* grp = group.get();
    if (grp && isActiveAndEnabled() && !on && !grp->allowSwitchOff) {
        return;  // the one toggle on in its group stays on
    }
    isOn_ = on;
    if (on && grp && isActiveAndEnabled()) grp->NotifyToggleOn(*this);
    showGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::Start() { showGraphic(); }

void Toggle::OnEnable() {
    // Enabled toggles are the ones the group knows; OnDisable takes them out again, so a hidden
    // toggle is not switched off by the others.
    if (ToggleGroup* g = group.get()) g->RegisterToggle(*this);
    showGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(*this);
}

void Toggle::Fields(FieldSet& f) {
    Selectable::Fields(f);
    f("isOn", &Toggle::isOn_)("graphic", &Toggle::graphic)("group", &Toggle::group);
    f("onValueChanged", &Toggle::onValueChanged);
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    // Enabling again must not list a toggle twice.
    for (auto& r : toggles_)
        if (r.get() == &t) return;
    toggles_.push_back(&t);
}
void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Also clears out references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}
// Writes the value directly, because set() would refuse to turn a toggle off in a group without
// allowSwitchOff.
void ToggleGroup::NotifyToggleOn(Toggle& on) {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t != &on && t->isOn_) {
            t->isOn_ = false;
            t->showGraphic();
            t->onValueChanged.Invoke(false);
        }
}
bool ToggleGroup::AnyTogglesOn() const {
    for (auto& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn_) return true;
    return false;
}
void ToggleGroup::Fields(FieldSet& f) { f("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace eng
