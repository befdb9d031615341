/*
 * Turns SDL events and scripted events into the key, action and pointer state that game code reads
 * once per frame. handleEvent and runScript feed the same two entry points, setSource for buttons
 * and pointer for mouse and touch, which update the held state at once and queue presses, releases
 * and pointer events as pending. beginFrame then publishes what is pending as the current frame's
 * input. Several physical sources can drive one key, so a key stays held until the last of them is
 * released. Input is a thin front over this that answers with neutral values when it has no
 * InputSystem.
 */
#include "engine/input/Input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.hpp"
#include "engine/core/Error.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng {

namespace {
using Source = InputSystem::Source;
// Deflection at which the stick counts as a pressed direction: 0.6 presses, exactly 0.5 does not.
constexpr float kStickThreshold = 0.5f;
// Used for the analogue value alone. At 0.3 horizontal() already returns 0.3 while StickRight is
// not yet pressed.
constexpr float kStickDeadZone = 0.2f;
// Script positions are written for this size, and runScript scales them to the real window.
constexpr Vec2 kReference{1920, 1080};

// Indexed by the value of KeyCode, so the order has to follow that enum.
constexpr const char* kKeyNames[] = {"None", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Space",
                                     "Escape", "Return", "Backspace", "P"};

// Many sources share one key, but a source has at most one. PadStart and StickUp give no key and
// still work in menus, through actionOf.
KeyCode keyOf(Source s) {
    switch (s) {
        case Source::Left: case Source::A: case Source::PadLeft: case Source::StickLeft: return KeyCode::LeftArrow;
        case Source::Right: case Source::D: case Source::PadRight: case Source::StickRight: return KeyCode::RightArrow;
        case Source::Up: case Source::W: case Source::Z: case Source::PadA: case Source::PadUp: return KeyCode::UpArrow;
        case Source::Down: case Source::S: case Source::PadDown: case Source::StickDown: return KeyCode::DownArrow;
        case Source::Space: case Source::X: case Source::PadX: case Source::PadB: return KeyCode::Space;
        case Source::Escape: return KeyCode::Escape;
        case Source::Return: case Source::KeypadEnter: return KeyCode::Return;
        case Source::Backspace: return KeyCode::Backspace;
        case Source::P: return KeyCode::P;
        case Source::PadStart: case Source::StickUp: case Source::Count: break;
    }
    return KeyCode::None;
}

// Separate from keyOf because menus read the same hardware differently: PadA is UpArrow in play
// but Submit here. One source may serve two actions, as Escape does for Cancel and Pause.
bool actionOf(UiAction a, Source s) {
    switch (a) {
        case UiAction::Up: return s == Source::Up || s == Source::W || s == Source::PadUp || s == Source::StickUp;
        case UiAction::Down: return s == Source::Down || s == Source::S || s == Source::PadDown || s == Source::StickDown;
        case UiAction::Left: return s == Source::Left || s == Source::A || s == Source::PadLeft || s == Source::StickLeft;
        case UiAction::Right:
            return s == Source::Right || s == Source::D || s == Source::PadRight || s == Source::StickRight;
        case UiAction::Submit:
            return s == Source::Return || s == Source::KeypadEnter || s == Source::Space || s == Source::PadA;
        case UiAction::Cancel: return s == Source::Escape || s == Source::Backspace || s == Source::PadB;
        case UiAction::Pause: return s == Source::Escape || s == Source::P || s == Source::PadStart;
        case UiAction::Count: break;
    }
    return false;
}

// The physical source a script names by a key (its main one) or a virtual button.
bool sourceFromName(std::string_view n, Source& out) {
    // The stick directions have no entry, so a script that names one is rejected by loadScript.
    static const std::pair<const char*, Source> names[] = {
        {"LeftArrow", Source::Left}, {"RightArrow", Source::Right}, {"UpArrow", Source::Up},
        {"DownArrow", Source::Down}, {"Space", Source::Space},       {"Escape", Source::Escape},
        {"Return", Source::Return},  {"Backspace", Source::Backspace}, {"P", Source::P},
        {"KeypadEnter", Source::KeypadEnter}, {"PadA", Source::PadA}, {"PadB", Source::PadB},
        {"PadX", Source::PadX}, {"PadStart", Source::PadStart}, {"PadUp", Source::PadUp}, {"PadDown", Source::PadDown},
        {"PadLeft", Source::PadLeft}, {"PadRight", Source::PadRight},
        {"W", Source::W}, {"A", Source::A}, {"S", Source::S}, {"D", Source::D}, {"Z", Source::Z}, {"X", Source::X},
        {"Jump", Source::Up}, {"Fire", Source::Space}, {"Left", Source::Left}, {"Right", Source::Right},
        {"Down", Source::Down}, {"Cancel", Source::Escape}};
    for (auto& [name, s] : names)
        if (n == name) {
            out = s;
            return true;
        }
    return false;
}

// Scancodes stand for positions on the keyboard, so W, A, S and D keep their shape on other
// layouts. For a key not listed, `out` is left unset and must not be read.
bool sourceFromScancode(SDL_Scancode sc, Source& out) {
    switch (sc) {
        case SDL_SCANCODE_LEFT: out = Source::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Source::Right; return true;
        case SDL_SCANCODE_UP: out = Source::Up; return true;
        case SDL_SCANCODE_DOWN: out = Source::Down; return true;
        case SDL_SCANCODE_SPACE: out = Source::Space; return true;
        case SDL_SCANCODE_W: out = Source::W; return true;
        case SDL_SCANCODE_A: out = Source::A; return true;
        case SDL_SCANCODE_S: out = Source::S; return true;
        case SDL_SCANCODE_D: out = Source::D; return true;
        case SDL_SCANCODE_Z: out = Source::Z; return true;
        case SDL_SCANCODE_X: out = Source::X; return true;
        case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: out = Source::Escape; return true;
        case SDL_SCANCODE_RETURN: out = Source::Return; return true;
        case SDL_SCANCODE_KP_ENTER: out = Source::KeypadEnter; return true;
        case SDL_SCANCODE_BACKSPACE: out = Source::Backspace; return true;
        case SDL_SCANCODE_P: out = Source::P; return true;
        default: return false;
    }
}

bool sourceFromPadButton(uint8_t b, Source& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = Source::PadA; return true;
        case SDL_CONTROLLER_BUTTON_B: out = Source::PadB; return true;
        case SDL_CONTROLLER_BUTTON_X: out = Source::PadX; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Source::PadStart; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Source::PadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Source::PadRight; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Source::PadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Source::PadDown; return true;
        default: return false;
    }
}

// Button names come first, then plain key names, so "Jump" and "UpArrow" both give UpArrow. An
// unknown name, or "None", returns false.
bool buttonKey(std::string_view name, KeyCode& k) {
    if (name == "Jump") k = KeyCode::UpArrow;
    else if (name == "Fire") k = KeyCode::Space;
    else if (name == "Left") k = KeyCode::LeftArrow;
    else if (name == "Right") k = KeyCode::RightArrow;
    else if (name == "Down") k = KeyCode::DownArrow;
    else if (name == "Cancel") k = KeyCode::Escape;
    else if ((k = keyFromName(name)) == KeyCode::None) return false;
    return true;
}

}  // namespace

// In the order of UiAction, since callers match names to values by position.
std::span<const char* const> enumNames(UiAction) {
    static const char* n[] = {"Up", "Down", "Left", "Right", "Submit", "Cancel", "Pause"};
    return n;
}

const char* keyName(KeyCode k) { return size_t(k) < std::size(kKeyNames) ? kKeyNames[size_t(k)] : "None"; }

// Starts at 1 so that "None" gets the same answer as an unknown name.
KeyCode keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return KeyCode(i);
    return KeyCode::None;
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    // A headless run opens no gamepads. If the subsystem fails to start, that is logged and the
    // other inputs go on working, while an unreadable input script below stops construction.
    if (!engine.headless()) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdlInitialised_ = true;
        else log::error(std::string("gamepads unavailable: ") + SDL_GetError());
    }
    const std::string& file = engine.options().inputFile;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw LoadError(file, "", "cannot read the input script");
        std::stringstream ss;
        ss << in.rdbuf();
        loadScript(Assets::parseJson(ss.str(), file), file);
    }
}

InputSystem::~InputSystem() {
    // The pads are closed while their subsystem is still up.
    for (void* p : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(p));
    if (sdlInitialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Events are checked into a local list first, so a bad entry throws with script_ unchanged. The
// good list is then merged with the events still waiting to be played.
void InputSystem::loadScript(const nlohmann::json& doc, const std::string& file) {
    // Accepts a bare list or an object that holds it under "events".
    const nlohmann::json& list = doc.is_object() && doc.contains("events") ? doc["events"] : doc;
    if (!list.is_array()) throw LoadError(file, "", "expected a list of input events");
    std::vector<Scripted> events;
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        std::string place = "[" + std::to_string(i) + "]";
        if (!e.is_object()) throw LoadError(file, place, "expected an event object");
        // Negative numbers are refused because the frame is stored unsigned and -1 would become a
        // huge frame that is never reached.
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 0)
            throw LoadError(file, place + ".frame", "expected a frame number");
        Scripted s{};
        s.frame = e["frame"].get<uint64_t>();
        if (e.contains("pointer")) {
            s.kind = Scripted::Kind::Pointer;
            std::string t = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
            if (t == "down") s.pointerType = PointerEvent::Type::Down;
            else if (t == "move") s.pointerType = PointerEvent::Type::Move;
            else if (t == "up") s.pointerType = PointerEvent::Type::Up;
            else throw LoadError(file, place + ".pointer", "expected \"down\", \"move\" or \"up\"");
            if (!e.contains("x") || !e["x"].is_number() || !e.contains("y") || !e["y"].is_number())
                throw LoadError(file, place, "a pointer event needs numbers x and y");
            s.position = {e["x"].get<float>(), e["y"].get<float>()};
            // Without an id the event is a touch; id 0 is what marks the mouse in runScript.
            s.id = e.value("id", 1);
        } else {
            s.kind = Scripted::Kind::Key;
            // "key" wins when both fields are present; both are looked up in the same table of
            // names.
            const char* field = e.contains("key") ? "key" : "button";
            if (!e.contains(field) || !e[field].is_string()) throw LoadError(file, place, "expected a key or a button");
            if (!sourceFromName(e[field].get<std::string>(), s.source))
                throw LoadError(file, place + "." + field, "unknown key \"" + e[field].get<std::string>() + "\"");
            // Three spellings, tried in this order. "up": true means a release, and "up": false
            // therefore counts as a press.
            if (e.contains("action")) {
                std::string a = e["action"].is_string() ? e["action"].get<std::string>() : "";
                if (a != "down" && a != "up") throw LoadError(file, place + ".action", "expected \"down\" or \"up\"");
                s.down = a == "down";
            } else if (e.contains("down") && e["down"].is_boolean()) {
                s.down = e["down"].get<bool>();
            } else if (e.contains("up") && e["up"].is_boolean()) {
                s.down = !e["up"].get<bool>();
            } else {
                throw LoadError(file, place, "say \"down\": true or \"up\": true");
            }
        }
        events.push_back(s);
    }
    // Stable, so events on the same frame keep their order in the file and a press written before
    // its release stays before it.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    // Drops the events already played: with 5 events and scriptNext_ at 3, the last 2 remain and
    // become the start of the list. The second stable sort then puts them ahead of new events on
    // the same frame.
    script_.erase(script_.begin(), script_.begin() + long(scriptNext_));
    scriptNext_ = 0;
    script_.insert(script_.end(), events.begin(), events.end());
    std::stable_sort(script_.begin(), script_.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
}

// Derives the key from all sources mapped to it and records an edge only when the result changes.
// With Left and A both down, releasing A leaves LeftArrow held and queues no release.
void InputSystem::recompute(KeyCode k) {
    if (k == KeyCode::None) return;
    bool now = false;
    for (size_t s = 0; s < size_t(Source::Count) && !now; ++s)
        if (sources_[s] && keyOf(Source(s)) == k) now = true;
    bool& was = held_[size_t(k)];
    // The two pending flags are independent, so a tap that starts and ends between two frames
    // still reports both a press and a release, although the key is no longer held.
    if (now && !was) pendingDown_[size_t(k)] = true;
    if (!now && was) pendingUp_[size_t(k)] = true;
    was = now;
}

// Checks every action, because one source can belong to several. Presses are queued, but releases
// just clear the held state.
void InputSystem::recomputeActions() {
    for (size_t a = 0; a < size_t(UiAction::Count); ++a) {
        bool now = false;
        for (size_t s = 0; s < size_t(Source::Count) && !now; ++s)
            if (sources_[s] && actionOf(UiAction(a), Source(s))) now = true;
        if (now && !actionHeld_[a]) pendingActionDown_[a] = true;
        actionHeld_[a] = now;
    }
}

// A source already in the wanted state is ignored, so repeated reports, such as a stream of stick
// positions, cause no new edges. sources_ has to change before the two recomputations, which read
// it.
void InputSystem::setSource(Source s, bool down) {
    if (s == Source::Count || sources_[size_t(s)] == down) return;
    sources_[size_t(s)] = down;
    recompute(keyOf(s));
    recomputeActions();
}

// Goes through setSource so that held keys queue their releases, and queues an Up for each pointer
// that is down, so a drag in progress gets its end. Touch pointers are removed, while the mouse
// keeps its entry and position.
void InputSystem::releaseAll() {
    for (size_t s = 0; s < size_t(Source::Count); ++s) setSource(Source(s), false);
    stickX_ = 0;
    for (auto& p : pointers_)
        if (p.down) pendingEvents_.push_back({PointerEvent::Type::Up, p.id, p.position, p.isMouse});
    std::erase_if(pointers_, [](const Pointer& p) { return !p.isMouse; });
    for (auto& p : pointers_) p.down = false;
    // With the mapping gone, later motion of a finger that is still on the screen is ignored until
    // it touches down again.
    fingers_.clear();
}

// Queues the event for the next beginFrame but updates pointers_ at once. A touch entry is erased
// on Up; the mouse entry stays with down cleared, since a mouse still has a position.
void InputSystem::pointer(PointerEvent::Type type, int id, Vec2 pos, bool isMouse) {
    pendingEvents_.push_back({type, id, pos, isMouse});
    if (isMouse) mouse_ = pos;
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (type == PointerEvent::Type::Up) {
        if (it != pointers_.end()) {
            if (isMouse) it->down = false;
            else pointers_.erase(it);
        }
        return;
    }
    if (it == pointers_.end()) {
        // Added as not down, because a Move can come first, as when the mouse hovers before any
        // click.
        pointers_.push_back({id, pos, false, isMouse});
        it = pointers_.end() - 1;
    }
    it->position = pos;
    if (type == PointerEvent::Type::Down) it->down = true;
}

// Prefers the window under the mouse, then the one with keyboard focus. The configured size stands
// in when there is no such window or it reports a zero size, so callers can scale by the result.
Vec2 InputSystem::windowSize() const {
    if (sdlInitialised_ || SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Window* w = SDL_GetMouseFocus();
        if (!w) w = SDL_GetKeyboardFocus();
        if (w) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww > 0 && wh > 0) return {float(ww), float(wh)};
        }
    }
    return {float(engine_.options().windowWidth), float(engine_.options().windowHeight)};
}

void InputSystem::handleEvent(const SDL_Event& e) {
    Source s;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat != 0 || !sourceFromScancode(e.key.keysym.scancode, s)) break;
            // Alt+Enter switches the window to full screen; it presses nothing in the game.
            if (e.type == SDL_KEYDOWN && (s == Source::Return || s == Source::KeypadEnter) &&
                (e.key.keysym.mod & KMOD_ALT))
                break;
            // The release that follows a swallowed Alt+Enter arrives here too; it changes nothing
            // if the source was not down.
            setSource(s, e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (sourceFromPadButton(e.cbutton.button, s)) setSource(s, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range is -32768 to 32767, so full left comes out slightly below -1 and
            // stickX_ is clamped.
            float v = float(e.caxis.value) / 32767.0f;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stickX_ = std::clamp(v, -1.0f, 1.0f);
                // Both directions are set on each report, so a jump from -0.8 to 0.8 releases left
                // and then presses right without passing the centre.
                setSource(Source::StickLeft, v < -kStickThreshold);
                setSource(Source::StickRight, v > kStickThreshold);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's vertical axis grows downwards, so a positive value is down.
                setSource(Source::StickDown, v > kStickThreshold);
                setSource(Source::StickUp, v < -kStickThreshold);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, but for a removed one it is an
            // instance id, hence the different lookup below.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                // Taken off the list before closing, so the destructor does not close it again.
                std::erase(pads_, static_cast<void*>(pad));
                SDL_GameControllerClose(pad);
            }
            // Sources are not kept per pad, and a vanished pad sends no releases, so everything a
            // pad can hold is released here, whichever pad held it.
            for (Source p : {Source::PadA, Source::PadB, Source::PadX, Source::PadStart, Source::PadLeft,
                             Source::PadRight, Source::PadUp, Source::PadDown, Source::StickLeft, Source::StickRight,
                             Source::StickUp, Source::StickDown})
                setSource(p, false);
            stickX_ = 0;
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events. Those are skipped because the finger
            // events below already cover them, and one tap would otherwise count twice. The mouse
            // has pointer id 0.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                        {float(e.button.x), float(e.button.y)}, true);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                pointer(PointerEvent::Type::Move, 0, {float(e.motion.x), float(e.motion.y)}, true);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int64_t fid = int64_t(e.tfinger.fingerId);
            auto it = std::find_if(fingers_.begin(), fingers_.end(), [fid](auto& f) { return f.first == fid; });
            int id;
            if (it != fingers_.end()) {
                id = it->second;
            } else {
                // Motion or release of a finger without a known touch-down, for example after
                // releaseAll, is dropped.
                if (e.type != SDL_FINGERDOWN) break;
                // Takes the smallest free id from 1 up, as 0 is the mouse. With fingers 1 and 2
                // down, lifting the first lets the next touch be 1 again.
                id = 1;
                while (std::any_of(fingers_.begin(), fingers_.end(), [id](auto& f) { return f.second == id; })) ++id;
                fingers_.push_back({fid, id});
            }
            Vec2 size = windowSize();
            // Finger positions come as fractions of the window, from 0 to 1, and become window
            // units like those of the mouse.
            Vec2 pos{e.tfinger.x * size.x, e.tfinger.y * size.y};
            auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                        : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                 : PointerEvent::Type::Move;
            pointer(type, id, pos, false);
            // Forgotten after the Up is queued, so that event still carries the finger's id.
            if (type == PointerEvent::Type::Up) std::erase_if(fingers_, [fid](auto& f) { return f.first == fid; });
            break;
        }
        default: break;
    }
}

void InputSystem::runScript() {
    uint64_t frame = engine_.time().frameCount();
    Vec2 size = windowSize();
    // Events of earlier frames also match, so those loaded late are played now, in order, rather
    // than lost.
    while (scriptNext_ < script_.size() && script_[scriptNext_].frame <= frame) {
        const Scripted& s = script_[scriptNext_++];
        if (s.kind == Scripted::Kind::Key) {
            setSource(s.source, s.down);
        } else {
            // In a 1280 by 720 window, x 960 becomes 960 * 1280 / 1920 = 640.
            Vec2 pos{s.position.x * size.x / kReference.x, s.position.y * size.y / kReference.y};
            pointer(s.pointerType, s.id, pos, s.id == 0);
        }
    }
}

// Must run once per frame before game code reads input: a second call would replace this frame's
// presses with whatever came in since.
void InputSystem::beginFrame() {
    // Played before the pending state is published, so an event scripted for this frame is seen in
    // this frame.
    runScript();
    down_ = pendingDown_;
    up_ = pendingUp_;
    pendingDown_.fill(false);
    pendingUp_.fill(false);
    actionDown_ = pendingActionDown_;
    pendingActionDown_.fill(false);
    frameEvents_ = std::move(pendingEvents_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    pendingEvents_.clear();
}

// Held keys and pending events carry over this call unchanged.
void InputSystem::sceneUnloaded() {}

// The stick wins outside its dead zone; otherwise the keys decide, and left and right together
// cancel to 0. A stick at 0.1 with RightArrow held gives 1.
float InputSystem::horizontal() const {
    if (std::fabs(stickX_) > kStickDeadZone) return stickX_;
    return (key(KeyCode::RightArrow) ? 1.0f : 0.0f) - (key(KeyCode::LeftArrow) ? 1.0f : 0.0f);
}

// --- the face game code uses ----------------------------------------------------

Input::Input(const Engine& engine) : s_(engine.system<InputSystem>()) {}
Input Input::of(const Component& c) { return Input(c.scene().engine()); }

bool Input::GetKey(KeyCode k) const {
    auto* s = s_;
    return s && s->key(k);
}
bool Input::GetKeyDown(KeyCode k) const {
    auto* s = s_;
    return s && s->keyDown(k);
}
// Counts by key, starting after None, so a source without a key, such as PadStart, does not
// register. A click or touch does.
bool Input::anyInputDown() const {
    auto* s = s_;
    if (!s) return false;
    for (size_t k = 1; k < size_t(KeyCode::Count); ++k)
        if (s->keyDown(KeyCode(k))) return true;
    for (const auto& e : s->pointerEvents())
        if (e.type == PointerEvent::Type::Down) return true;
    return false;
}
bool Input::GetKeyUp(KeyCode k) const {
    auto* s = s_;
    return s && s->keyUp(k);
}
// An unknown name fails in buttonKey, and the && then keeps the unset or None key from being
// queried.
bool Input::GetButton(std::string_view name) const {
    KeyCode k;
    return buttonKey(name, k) && GetKey(k);
}
bool Input::GetButtonDown(std::string_view name) const {
    KeyCode k;
    return buttonKey(name, k) && GetKeyDown(k);
}
bool Input::GetButtonUp(std::string_view name) const {
    KeyCode k;
    return buttonKey(name, k) && GetKeyUp(k);
}
// "Vertical" comes from keys alone and gives -1, 0 or 1. As StickUp has no key, pushing the stick
// up leaves it at 0, while pushing it down gives -1. Other axis names give 0.
float Input::GetAxisRaw(std::string_view name) const {
    auto* s = s_;
    if (!s) return 0;
    if (name == "Horizontal") return s->horizontal();
    if (name == "Vertical") return (s->key(KeyCode::UpArrow) ? 1.0f : 0.0f) - (s->key(KeyCode::DownArrow) ? 1.0f : 0.0f);
    return 0;
}
Vec2 Input::mousePosition() const {
    auto* s = s_;
    return s ? s->mousePosition() : Vec2{};
}
const std::vector<PointerEvent>& Input::pointerEvents() const {
    // The function returns a reference, so the empty answer has to outlive the call.
    static const std::vector<PointerEvent> none;
    auto* s = s_;
    return s ? s->pointerEvents() : none;
}
const std::vector<Pointer>& Input::pointers() const {
    static const std::vector<Pointer> none;
    auto* s = s_;
    return s ? s->pointers() : none;
}

}  // namespace eng
