/*
 * Feeds the input system from script files, from directly set sources and from SDL events, and
 * checks what game code reads back through Input. A device change becomes visible when the engine
 * steps a frame, so the tests make the change, step, and then read. Held state lasts across
 * frames, while down and up edges and pointer events belong to a single frame, so an extra step
 * between change and check would lose them. Further tests cover scripts that must be rejected and
 * two engines running side by side.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Error.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "support/TestEngine.hpp"

using namespace eng;

namespace {

// One key as seen in one frame. The flags are independent: a tap that starts and ends within a
// frame has both down and up set while held is false.
struct Frame {
    bool held, down, up;
    // Lets whole vectors of frames be compared with a single EXPECT_EQ.
    bool operator==(const Frame&) const = default;
};

// Runs `frames` frames and records one key's state as game code sees it.
std::vector<Frame> record(Engine& e, KeyCode k, int frames) {
    // Each entry is read after its step, so out[0] is frame 1 and a script event for frame N shows
    // at index N - 1.
    std::vector<Frame> out;
    for (int i = 0; i < frames; ++i) {
        e.step();
        Input in(e);
        out.push_back({in.GetKey(k), in.GetKeyDown(k), in.GetKeyUp(k)});
    }
    return out;
}

// The script is read while the engine is being constructed, so a bad one throws LoadError from
// this call. Callers declare the TempDir first, so that the folder outlives the engine using it.
std::unique_ptr<Engine> engineWithScript(const test::TempDir& dir, const std::string& script) {
    dir.write("input.json", script);
    EngineOptions o;
    o.headless = true;
    o.dataDir = dir.path();
    o.inputFile = (dir.path() / "input.json").string();
    return std::make_unique<Engine>(test::gameDefinition(), o);
}

}  // namespace

TEST(Input, ScriptedKeysGiveEdgesOnTheirFrames) {
    test::TempDir dir;
    auto e = engineWithScript(dir, R"([
        {"frame": 2, "key": "UpArrow", "down": true},
        {"frame": 4, "key": "UpArrow", "up": true},
        {"frame": 5, "key": "Z", "action": "down"},
        {"frame": 5, "key": "Z", "action": "up"}
    ])");
    auto f = record(*e, KeyCode::UpArrow, 6);
    // The press at frame 2 is index 1, with held and down set. Index 2 is held without an edge,
    // index 3 is the release of frame 4, and index 4 is the tap of frame 5.
    std::vector<Frame> want = {{false, false, false}, {true, true, false}, {true, false, false},
                               {false, false, true},  {false, true, true}, {false, false, false}};
    EXPECT_EQ(f, want);  // Z is an alternate of the up arrow; a tap within one frame shows both edges
}

TEST(Input, AlternatesShareOneLogicalKey) {
    test::TestEngine te;
    auto* in = te->system<InputSystem>();
    ASSERT_NE(in, nullptr);
    using S = InputSystem::Source;
    in->setSource(S::Left, true);
    te.frames(1);
    EXPECT_TRUE(Input(*te).GetKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input(*te).GetAxisRaw("Horizontal"), -1.0f);
    in->setSource(S::A, true);  // second source: no new edge
    te.frames(1);
    EXPECT_FALSE(Input(*te).GetKeyDown(KeyCode::LeftArrow));
    // Letting go of one source while A still holds the key must give no up edge; that comes only
    // when the last source is released.
    in->setSource(S::Left, false);
    te.frames(1);
    EXPECT_TRUE(Input(*te).GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input(*te).GetKeyUp(KeyCode::LeftArrow));
    in->setSource(S::A, false);
    te.frames(1);
    EXPECT_TRUE(Input(*te).GetKeyUp(KeyCode::LeftArrow));
    // Gamepad buttons: A jumps, X and B fire.
    in->setSource(S::PadB, true);
    te.frames(1);
    EXPECT_TRUE(Input(*te).GetButtonDown("Fire"));
    // The same pad button also reads as the Space key, so code asking for the key and code asking
    // for the button see one press.
    EXPECT_TRUE(Input(*te).GetKey(KeyCode::Space));
    EXPECT_FALSE(Input(*te).GetButton("Jump"));
}

TEST(Input, SdlEventsAreRead) {
    test::TestEngine te;
    auto* in = te->system<InputSystem>();
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.scancode = SDL_SCANCODE_D;
    in->handleEvent(ev);
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    in->handleEvent(pad);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 100;
    mouse.button.y = 50;
    in->handleEvent(mouse);
    // All three events are handed over before this step and show up together in the one frame.
    te.frames(1);
    EXPECT_TRUE(Input(*te).GetKeyDown(KeyCode::RightArrow));
    EXPECT_TRUE(Input(*te).GetButtonDown("Jump"));
    ASSERT_EQ(Input(*te).pointerEvents().size(), 1u);
    EXPECT_EQ(Input(*te).pointerEvents()[0].type, PointerEvent::Type::Down);
    // SDL mouse positions come through unscaled, unlike the pointer positions in scripts.
    EXPECT_EQ(Input(*te).pointerEvents()[0].position, (Vec2{100, 50}));
    te.frames(1);
    EXPECT_TRUE(Input(*te).pointerEvents().empty());  // events last one frame
    // The event is gone but the pointer stays listed as down, since the button has not been
    // released.
    ASSERT_EQ(Input(*te).pointers().size(), 1u);
    EXPECT_TRUE(Input(*te).pointers()[0].down);
    // Losing the focus lets everything go, so nothing stays held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in->handleEvent(focus);
    te.frames(1);
    EXPECT_TRUE(Input(*te).GetKeyUp(KeyCode::RightArrow));
    EXPECT_FALSE(Input(*te).GetButton("Jump"));
    // The lost focus also releases the mouse, as an ordinary Up event. The mouse stays in the
    // pointer list, only no longer down.
    ASSERT_EQ(Input(*te).pointerEvents().size(), 1u);
    EXPECT_EQ(Input(*te).pointerEvents()[0].type, PointerEvent::Type::Up);
    EXPECT_FALSE(Input(*te).pointers()[0].down);
}

TEST(Input, ScriptedPointersAreScaledFromTheReferenceResolution) {
    test::TempDir dir;
    // A script may be an object with an "events" list, as here, or a bare list as in the other
    // tests.
    auto e = engineWithScript(dir, R"({"events": [
        {"frame": 1, "pointer": "down", "x": 960, "y": 540, "id": 1},
        {"frame": 2, "pointer": "up", "x": 1920, "y": 0, "id": 1}
    ]})");
    e->step();
    ASSERT_EQ(Input(*e).pointerEvents().size(), 1u);
    // 960 by 540 is the middle of the 1920 by 1080 reference, so it must land on the middle of the
    // window whatever its size.
    Vec2 half{e->options().windowWidth / 2.0f, e->options().windowHeight / 2.0f};
    EXPECT_EQ(Input(*e).pointerEvents()[0].position, half);
    EXPECT_EQ(Input(*e).pointers().size(), 1u);
    e->step();
    ASSERT_EQ(Input(*e).pointerEvents().size(), 1u);
    EXPECT_EQ(Input(*e).pointerEvents()[0].type, PointerEvent::Type::Up);
    EXPECT_TRUE(Input(*e).pointers().empty());  // a lifted finger is gone
}

TEST(Input, BadScriptsNameFileAndEvent) {
    // The message is a fragment to look for in the error text. The number in brackets is the
    // event's place in the list, counted from zero, so the third script, whose first event is
    // valid, must blame [1].
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {R"([{"frame": 1, "key": "Jupm", "down": true}])", "[0].key: unknown key \"Jupm\""},
        {R"([{"key": "Space", "down": true}])", "[0].frame: expected a frame number"},
        {R"([{"frame": 3, "key": "Space", "down": true}, {"frame": 1, "pointer": "press", "x": 0, "y": 0}])",
         "[1].pointer"},
        {R"({"frame": 1})", "expected a list of input events"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        try {
            engineWithScript(dir, c.script);
            // Reached only if the engine accepted the script, which is a failure in itself.
            ADD_FAILURE() << c.script;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("input.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Two engines in one process read their own devices: a key held in one is
// not seen by the components of the other.
namespace {
// An empty component, needed only because Input::of finds the engine through a component.
struct Reader : Component {};
}  // namespace

TEST(Input, EachEngineReadsItsOwnKeys) {
    test::TestEngine a, b;
    auto* heroA = a.scene().CreateObject("A")->AddComponent<Reader>();
    auto* heroB = b.scene().CreateObject("B")->AddComponent<Reader>();
    a->system<InputSystem>()->setSource(InputSystem::Source::Left, true);
    a.frames(1);
    // Both engines step before either is read, so a key leaking from one into the other would
    // show.
    b.frames(1);
    EXPECT_TRUE(Input::of(*heroA).GetKey(KeyCode::LeftArrow));
    EXPECT_FALSE(Input::of(*heroB).GetKey(KeyCode::LeftArrow));
    EXPECT_EQ(Input::of(*heroB).GetAxisRaw("Horizontal"), 0.0f);
    b->system<InputSystem>()->setSource(InputSystem::Source::Right, true);
    // The order of stepping is reversed from before, so the results cannot depend on which engine
    // stepped last. Left is still held in the first engine.
    b.frames(1);
    a.frames(1);
    EXPECT_EQ(Input::of(*heroA).GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::of(*heroB).GetAxisRaw("Horizontal"), 1.0f);
}
