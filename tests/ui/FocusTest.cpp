/*
 * Checks how keys and a gamepad move the focus between controls, press them and make the focus
 * frame show. Scenes are put together as JSON text from button(), whose buttons say their own name
 * to the Recorder, so a test can tell which one was pressed. Input goes in through the input
 * system's sources, or through SDL's virtual joystick in the last test, and takes effect when a
 * frame runs. A test must let a new dialog settle before it submits, because a fresh dialog
 * ignores Submit at first.
 */
#include <SDL.h>

#include <nlohmann/json.hpp>

#include "UiFixture.hpp"

using namespace uitest;
using Src = eng::InputSystem::Source;

namespace {

// A button named NAME at a position that says its name to the Recorder.
// Anchored at the parent's centre, or at its left edge.
std::string button(const std::string& name, int x, int y, const std::string& extra = "", bool fromLeft = false) {
    // The extra text goes inside the Button component after onClick, so it has to begin with a
    // comma, as in , "focusFirst": true. The name is used twice: for the object and as the
    // argument of Say.
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 120])" +
           (fromLeft ? R"(, "anchorMin": [0, 0.5], "anchorMax": [0, 0.5])" : "") + R"( }, { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "/Canvas", "component": "Recorder", "method": "Say", "argument": ")" +
           name + R"(" } ])" + extra + " } ] }";
}

// Behind a shade: a button the pointer cannot reach, then a dialog of four
// in a square with C to open with and a close button that takes Cancel.
std::string dialogScene() {
    // Later children lie above earlier ones, so the shade, stretched over the whole canvas, covers
    // Behind but not the dialog. A and B form the upper row, C and D the lower one. C is the third
    // button in the list and gets the first focus only through focusFirst.
    return R"({ "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ], "children": [ )" +
           button("Behind", -700, 400) + R"(,
        { "name": "Shade", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0] }, { "type": "Image", "color": "#00000080" } ] },
        { "name": "Dialog", "components": [ { "type": "RectTransform", "sizeDelta": [900, 700] } ], "children": [ )" +
           button("A", -200, 100) + "," + button("B", 200, 100) + "," +
           button("C", -200, -100, R"(, "focusFirst": true)") + "," + button("D", 200, -100) + "," +
           button("Close", 400, 300, R"(, "navigation": "None", "shortcuts": ["Cancel", "Pause"])") + " ] } ] }";
}

// Adds the input system to the UI fixture, with helpers to press a source and to name the focused
// control.
class FocusTest : public UiTest {
protected:
    eng::InputSystem* input = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        input = engine->system<eng::InputSystem>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use input
        // without checking it.
        ASSERT_NE(input, nullptr);
    }
    // Holds the source for one frame and releases it for another. Without the frame after the
    // release, a second press of the same source would look like one long hold.
    void press(Src s) {
        input->setSource(s, true);
        engine.frames(1);
        input->setSource(s, false);
        engine.frames(1);
    }
    std::string focusName() const {
        eng::Selectable* f = ui->focused();
        // No focus gives an empty name, which differs from every button name used here.
        return f ? f->gameObject().name : "";
    }
    // Past the moment a freshly opened dialog ignores Submit.
    void settle() { engine.frames(30); }
};

TEST_F(FocusTest, ArrowsMoveTheFocusToTheNearestControlThatWayInsideTheDialog) {
    auto* root = build(dialogScene());
    settle();
    EXPECT_EQ(focusName(), "C") << "the dialog opens on its first control";
    struct Step {
        Src key;
        const char* then;
    };
    // Keys, WASD, the d-pad all move it; at an edge the focus stays; the button
    // behind the shade and the one kept out of the focus are never reached.
    const Step steps[] = {{Src::Right, "D"}, {Src::Right, "D"}, {Src::Up, "B"}, {Src::Up, "B"},
                          {Src::A, "A"},     {Src::Left, "A"},  {Src::S, "C"},  {Src::PadRight, "D"},
                          {Src::PadUp, "B"}, {Src::Down, "D"}};
    // The steps form one path from C, each starting where the last one ended: D, D, B, B, A, A, C,
    // D, B, D. A repeated name is a push against the dialog's edge, so changing the order changes
    // the expected names.
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focusName(), s.then) << "after key " << int(s.key);
    }
    EXPECT_EQ(root->GetComponent<Recorder>()->lastWord, "") << "moving presses nothing";
}

TEST_F(FocusTest, SubmitPressesTheFocusAndCancelOrPauseClickTheirButtonOnce) {
    auto* root = build(dialogScene());
    auto* rec = root->GetComponent<Recorder>();
    int closes = 0;
    // Counts clicks directly, since the Recorder keeps only the last word and could not tell one
    // click from two.
    get<eng::Button>(root, "Dialog/Close")->onClick.AddListener([&] { ++closes; });
    settle();
    // Leaves C for D first, so that Return has to press the focused button and not simply the
    // dialog's first one.
    press(Src::Right);
    press(Src::Return);
    EXPECT_EQ(rec->lastWord, "D");
    press(Src::Up);
    press(Src::PadA);
    EXPECT_EQ(rec->lastWord, "B");
    // Escape is both Cancel and Pause: one click.
    press(Src::Escape);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(focusName(), "B") << "a shortcut leaves the focus where it is";
    press(Src::PadB);
    press(Src::PadStart);
    // The pad's B and Start add one click each to the one from Escape.
    EXPECT_EQ(closes, 3);
}

TEST_F(FocusTest, AFreshDialogIgnoresSubmitForAMomentSoAPressMeantForTheGameIsNotTaken) {
    auto* root = build(dialogScene());
    auto* rec = root->GetComponent<Recorder>();
    // Comes in the dialog's first frames, before settle(), and must press nothing although C is
    // due to get the focus.
    press(Src::Return);
    EXPECT_EQ(rec->lastWord, "");
    settle();
    press(Src::Return);
    EXPECT_EQ(rec->lastWord, "C");
}

TEST_F(FocusTest, ADialogOverADialogTakesTheFocusAndGivesItBackWhenItCloses) {
    auto* root = build(dialogScene());
    settle();
    // Moves off C, the dialog's first focus. When A has the focus again at the end, it must have
    // been remembered and not chosen afresh.
    press(Src::Up);
    ASSERT_EQ(focusName(), "A");
    // The higher sorting order puts this canvas above the first one, and its stretched shade
    // covers all the buttons there.
    auto* over = engine->buildObject(nlohmann::json::parse(
                                         R"({ "name": "Over", "components": [ { "type": "Canvas", "sortingOrder": 5 } ],
                                         "children": [ { "name": "Shade", "components": [ { "type": "RectTransform",
                                         "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] }, { "type": "Image" } ] },
                                         )" + button("Ok", 0, 0) + " ] }"),
                                     "test");
    // Leaves the new canvas time to be laid out and to take the focus before it is checked.
    engine.frames(2);
    EXPECT_EQ(focusName(), "Ok");
    press(Src::Left);
    EXPECT_EQ(focusName(), "Ok") << "nothing under the shade takes it";
    engine->scene().Destroy(over);
    engine.frames(2);
    EXPECT_EQ(focusName(), "A");
    (void)root;
}

TEST_F(FocusTest, AHeldArrowRepeatsAfterADelay) {
    std::string row = R"({ "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ], "children": [ )";
    // Six buttons in one row with centres 300 apart, from -750 to 750, so that a held arrow has
    // room to run on.
    for (int i = 0; i < 6; ++i) row += (i ? "," : "") + button("B" + std::to_string(i), -750 + 300 * i, 0);
    build(row + " ] }");
    settle();
    ASSERT_EQ(focusName(), "B0");
    input->setSource(Src::Right, true);
    // The press itself moves the focus at once; only the steps after it wait for the delay.
    engine.frames(1);
    EXPECT_EQ(focusName(), "B1");
    engine.frames(20);  // a third of a second: still the one step
    // 21 frames have passed with the key down, about 0.35 s.
    EXPECT_EQ(focusName(), "B1");
    engine.frames(16);  // past the delay, then one step in each repeat
    // After 37 frames, about 0.62 s, two repeats have come: B1 to B3. A change to the repeat delay
    // or rate shifts this count.
    EXPECT_EQ(focusName(), "B3");
    input->setSource(Src::Right, false);
    engine.frames(30);
    // Half a second after the release nothing more has moved, so the repeat ends with the key.
    EXPECT_EQ(focusName(), "B3");
}

TEST_F(FocusTest, TheFocusMovedOutOfAScrollViewScrollsItIntoView) {
    std::string items;
    // Item i spans 50 + 400 * i to 250 + 400 * i from the content's left edge. The view is 1200
    // wide, so Item2, ending at 1050, still fits, and Item3, from 1250 to 1450, is the first that
    // needs scrolling.
    for (int i = 0; i < 12; ++i) items += (i ? "," : "") + button("Item" + std::to_string(i), 150 + 400 * i, 0, "", true);
    auto* root = build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ], "children": [
        { "name": "View", "components": [ { "type": "RectTransform", "sizeDelta": [1200, 300] }, { "type": "Image" },
            { "type": "RectMask2D" }, { "type": "ScrollRect", "content": "View/Content", "vertical": false,
              "movementType": "Clamped" } ],
          "children": [ { "name": "Content", "components": [ { "type": "RectTransform", "anchorMin": [0, 0.5],
              "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [4800, 300] } ],
            "children": [ )" + items + " ] } ] } ] }");
    settle();
    ASSERT_EQ(focusName(), "Item0");
    auto* view = get<eng::RectTransform>(root, "View");
    for (int i = 1; i <= 7; ++i) {
        press(Src::Right);
        ASSERT_EQ(focusName(), "Item" + std::to_string(i));
        eng::Rect r = get<eng::RectTransform>(root, "View/Content/Item" + std::to_string(i))->worldRect();
        // The whole item must be inside the view, not just a part of it; half a unit is allowed
        // for rounding.
        EXPECT_GE(r.xMin(), view->worldRect().xMin() - 0.5f) << i;
        EXPECT_LE(r.xMax(), view->worldRect().xMax() + 0.5f) << i;
    }
}

TEST_F(FocusTest, AFocusedSliderTakesTheArrowsAlongItsAxis) {
    auto* root = build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ], "children": [
        { "name": "Volume", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [600, 40] },
            { "type": "Image" }, { "type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 5 } ] },
        )" + button("Ok", 0, -200) + " ] }");
    settle();
    auto* slider = get<eng::Slider>(root, "Volume");
    ASSERT_EQ(focusName(), "Volume");
    press(Src::Right);
    press(Src::Right);
    // Right twice takes the value from 5 to 7, one whole step a press, while the focus stays on
    // the slider.
    EXPECT_FLOAT_EQ(slider->value(), 7);
    press(Src::Left);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    // Down runs across the slider's axis, so it is not taken as a change of value and moves the
    // focus on to Ok.
    press(Src::Down);
    EXPECT_EQ(focusName(), "Ok");
}

TEST_F(FocusTest, TheFocusIsDrawnOnlyWhileThePlayerUsesKeys) {
    auto* root = build(dialogScene());
    settle();
    auto frameDrawn = [&] {
        // Runs a frame first, so that the draw list reflects the last input. The frame is
        // recognised by commands of kind Rect whose source is the focused control.
        engine.frames(1);
        for (auto& c : ui->drawList())
            if (c.source == ui->focused() && c.kind == eng::UiDrawCommand::Kind::Rect) return true;
        return false;
    };
    tap(find(root, "Dialog/A"));
    EXPECT_FALSE(frameDrawn());
    press(Src::Right);
    EXPECT_TRUE(frameDrawn());
    tap(find(root, "Dialog/A"));
    EXPECT_FALSE(frameDrawn()) << "the pointer hides it again";
}

// The frame follows the control's shape: a ring round a round button, a box
// round a wide one, and what the control asks for where it says so.
TEST_F(FocusTest, TheFrameIsARingRoundRoundControlsAndABoxRoundTheRest) {
    // Like button(), but with a free size and no onClick; the extra text again goes inside the
    // Button component and starts with a comma.
    auto control = [](const std::string& name, int x, int w, int h, const std::string& extra = "") {
        return R"({ "name": ")" + name + R"(", "components": [ { "type": "RectTransform", "anchoredPosition": [)" +
               std::to_string(x) + R"(, 0], "sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) +
               R"(] }, { "type": "Image" }, { "type": "Button")" + extra + " } ] }";
    };
    auto* root = build(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [ )" +
                       control("Round", -500, 150, 158) + "," + control("Wide", 0, 420, 120) + "," +
                       control("Boxed", 500, 150, 150, R"(, "focusShape": "Box")") + " ] }");
    settle();
    press(Src::Right);  // the player is on the keys: the frame shows
    struct Case {
        const char* control;
        bool ring;
    };
    // Round is 150 by 158, so a control need not be exactly square to get a ring. Boxed is square
    // and would get one by its shape, but its focusShape asks for the box.
    for (const Case& c : {Case{"Round", true}, Case{"Wide", false}, Case{"Boxed", false}}) {
        SCOPED_TRACE(c.control);
        // The focus is set directly here, and the frame keeps showing because no pointer has been
        // used since the key press.
        ui->setFocus(get<eng::Button>(root, c.control));
        engine.frames(1);
        int rings = 0, sides = 0;
        for (auto& d : ui->drawList()) {
            if (d.source != ui->focused()) continue;
            // Sprite commands from the focused control count as a ring and Rect commands as sides
            // of a box. A case passes only if one sort is there and the other is absent.
            rings += d.kind == eng::UiDrawCommand::Kind::Sprite;
            sides += d.kind == eng::UiDrawCommand::Kind::Rect;
        }
        if (c.ring) {
            EXPECT_GT(rings, 0);
            EXPECT_EQ(sides, 0);
        } else {
            EXPECT_EQ(rings, 0);
            EXPECT_GT(sides, 0);
        }
    }
}

// A gamepad without hardware: SDL's virtual joystick, read through the events.
TEST_F(FocusTest, AGamepadMovesAndPressesTheFocus) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    auto* root = build(dialogScene());
    auto* rec = root->GetComponent<Recorder>();
    settle();
    // SDL passes on a virtual button's state at its next update, so a frame has to run between
    // down and up; set back to back, the two would cancel out and no press would be seen.
    auto pad = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(stick, b, 1);
        engine.frames(1);
        SDL_JoystickSetVirtualButton(stick, b, 0);
        engine.frames(1);
    };
    pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focusName(), "A");
    // The stick: pushed right past half way, then back.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    // 30000 of 32767 is about 0.92 of the full way. One frame is enough for a single step, from A
    // to B, and the stick is back at rest long before a held direction would repeat.
    engine.frames(1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    engine.frames(1);
    EXPECT_EQ(focusName(), "B");
    pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(rec->lastWord, "B");
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    // Runs a frame after the pad is detached, so that the engine can handle its removal while the
    // SDL subsystem is still up.
    engine.frames(1);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
