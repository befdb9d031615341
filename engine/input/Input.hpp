#pragma once
#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"

namespace eng {

// Logical keys. Each one is held while any of its sources is: the physical
// key of the same name and its alternates —
//   UpArrow: Up, W, Z, gamepad A        LeftArrow: Left, A, stick/d-pad left
//   Space: Space, X, gamepad X or B     RightArrow: Right, D, stick/d-pad right
//   DownArrow: Down, S, stick/d-pad down
enum class KeyCode : uint8_t {
    None, LeftArrow, RightArrow, UpArrow, DownArrow, Space, Escape, Return, Backspace, P, Count
};
const char* keyName(KeyCode k);

// What menus listen to, apart from the hero's keys. Each is pressed while any
// of its sources is held:
//   Up/Down/Left/Right: arrows, WASD, d-pad, stick     Submit: Return, keypad Enter, Space, gamepad A
//   Cancel: Escape, Backspace, gamepad B                Pause: Escape, P, gamepad Start
enum class UiAction : uint8_t { Up, Down, Left, Right, Submit, Cancel, Pause, Count };
std::span<const char* const> enumNames(UiAction);
KeyCode keyFromName(std::string_view name);  // "UpArrow", "Space" ...; None when unknown

// A pointer (mouse or finger) press, drag or release, in window pixels with
// the origin at the top left. The mouse is id 0, fingers 1 and up.
struct PointerEvent {
    enum class Type { Down, Move, Up } type = Type::Down;
    int id = 0;
    Vec2 position;
    bool isMouse = true;
};
struct Pointer {
    int id = 0;
    Vec2 position;
    bool down = false;
    bool isMouse = true;
};

// Keyboard, gamepad and pointer input, read once per frame. Edges (down, up)
// hold for the frame in which they happened; a press and release within one
// frame shows as both edges with the key not held.
//
// Scripted input (--input FILE) replays events by frame number (the engine's frame count,
// the first frame is 1). The file is a JSON list (or { "events": [...] }):
//   { "frame": 10, "key": "UpArrow", "down": true }     also "up": true, or "action": "down"/"up"
//   { "frame": 12, "button": "Jump", "down": true }       a virtual button: Jump, Fire, Left, Right
//   { "frame": 14, "key": "PadStart", "down": true }      a gamepad button: PadA, PadB, PadX, PadStart
//   { "frame": 30, "pointer": "down", "x": 960, "y": 540, "id": 1 }   also "move", "up"
// Pointer positions are in the 1920x1080 reference resolution and scaled to the window.
class InputSystem final : public EngineSystem {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    void handleEvent(const SDL_Event& e) override;
    void beginFrame() override;
    void sceneUnloaded() override;

    bool key(KeyCode k) const { return held_[size_t(k)]; }
    bool keyDown(KeyCode k) const { return down_[size_t(k)]; }
    bool keyUp(KeyCode k) const { return up_[size_t(k)]; }
    bool action(UiAction a) const { return actionHeld_[size_t(a)]; }
    bool actionDown(UiAction a) const { return actionDown_[size_t(a)]; }
    float horizontal() const;
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }
    const std::vector<Pointer>& pointers() const { return pointers_; }
    Vec2 mousePosition() const { return mouse_; }
    Vec2 windowSize() const;

    // Sources as the platform reports them; also for tests and tools.
    enum class Source : uint8_t {
        Left, Right, Up, Down, Space, W, A, S, D, Z, X, Escape, Return, Backspace, P, KeypadEnter,
        PadA, PadB, PadX, PadStart, PadLeft, PadRight, PadUp, PadDown, StickLeft, StickRight, StickUp, StickDown,
        Count
    };
    void setSource(Source s, bool down);
    void pointer(PointerEvent::Type type, int id, Vec2 windowPosition, bool isMouse);
    // Everything held is let go (with its edges), as when the window loses the focus.
    void releaseAll();
    // Replays script events (the --input format) from now on.
    void loadScript(const nlohmann::json& events, const std::string& file);

private:
    struct Scripted {
        uint64_t frame;
        enum class Kind { Key, Pointer } kind;
        Source source;
        bool down;
        PointerEvent::Type pointerType;
        int id;
        Vec2 position;
    };
    void runScript();
    void recompute(KeyCode k);
    void recomputeActions();

    Engine& engine_;
    bool sdlInitialised_ = false;
    std::array<bool, size_t(Source::Count)> sources_{};
    std::array<bool, size_t(KeyCode::Count)> held_{}, down_{}, up_{}, pendingDown_{}, pendingUp_{};
    std::array<bool, size_t(UiAction::Count)> actionHeld_{}, actionDown_{}, pendingActionDown_{};
    float stickX_ = 0;
    std::vector<PointerEvent> pendingEvents_, frameEvents_;
    std::vector<Pointer> pointers_;
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> our pointer id
    Vec2 mouse_{};
    std::vector<Scripted> script_;
    size_t scriptNext_ = 0;
    std::vector<void*> pads_;
};

// What game code calls (Unity-like names) on one engine's input, reached from
// a component (Input::of(*this)) or the engine. Harmless without an input system.
class Input {
public:
    explicit Input(const Engine& engine);
    static Input of(const Component& c);

    bool GetKey(KeyCode k) const;
    bool GetKeyDown(KeyCode k) const;
    bool GetKeyUp(KeyCode k) const;
    // Some key, gamepad button or pointer went down this frame.
    bool anyInputDown() const;
    // Virtual buttons: "Jump" (UpArrow), "Fire" (Space), "Left", "Right", "Down", "Cancel" (Escape).
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // "Horizontal": -1..1 (keys give -1, 0, 1; the stick any value). "Vertical" likewise.
    float GetAxisRaw(std::string_view name) const;
    float GetAxis(std::string_view name) const { return GetAxisRaw(name); }
    Vec2 mousePosition() const;
    const std::vector<PointerEvent>& pointerEvents() const;
    const std::vector<Pointer>& pointers() const;

private:
    InputSystem* s_;
};

}  // namespace eng
