/*
 * Sends presses, moves and releases to the UI and reads from a Recorder component which button
 * calls were made. Most tests drive the UI directly with a pointer id and a position; one goes
 * through the input system, where a frame has to run before the result is read. The Recorder's
 * counts add up over a whole test, so a later expectation also covers the steps before it. The
 * last test feeds broken call data to the loader and expects an error for each case.
 */
#include <nlohmann/json.hpp>

#include "UiFixture.hpp"
#include "engine/input/Input.hpp"

using namespace uitest;
using eng::Vec2;

namespace {

// Two buttons side by side; B is not interactable. Both call the recorder.
const char* kButtons = R"({
  "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ],
  "children": [
    { "name": "A", "components": [ { "type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "/Canvas", "component": "Recorder", "method": "Clicked" } ] } ],
      "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "A" } ] } ] },
    { "name": "B", "components": [ { "type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100] },
        { "type": "Image" },
        { "type": "Button", "interactable": false,
          "onClick": [ { "target": "/Canvas", "component": "Recorder", "method": "Add", "argument": 5 } ] } ] },
    { "name": "C", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 100] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "/Canvas", "component": "Recorder", "method": "Add", "argument": 5 },
                                          { "target": "/Canvas", "component": "Recorder", "method": "Say", "argument": "hi" } ] } ] }
  ]
})";

}  // namespace

TEST_F(UiTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    auto* root = build(kButtons);
    auto* rec = root->GetComponent<Recorder>();
    auto& a = find(root, "A");
    auto& c = find(root, "C");
    int codeClicks = 0;
    // A listener added in code works beside the call from the data, so one click has to raise both
    // counters.
    a.GetComponent<eng::Button>()->onClick.AddListener([&] { ++codeClicks; });

    // Press on A, release on C: neither clicks.
    ui->pointerDown(0, centreOf(a));
    ui->pointerUp(0, centreOf(c));
    EXPECT_EQ(rec->clicks, 0);
    EXPECT_EQ(rec->added, 0);
    // Press and release on A (on its label, which passes the pointer on).
    tap(find(root, "A/Label"));
    EXPECT_EQ(rec->clicks, 1);
    EXPECT_EQ(codeClicks, 1);
    // Press outside, release on A: no click either.
    ui->pointerDown(0, {10, 10});
    ui->pointerUp(0, centreOf(a));
    EXPECT_EQ(rec->clicks, 1);
    // Fixed arguments from data reach the method.
    tap(c);
    // C lists two calls under onClick, and a single click runs both: one with a number, one with a
    // string.
    EXPECT_EQ(rec->added, 5);
    EXPECT_EQ(rec->lastWord, "hi");
}

TEST_F(UiTest, ANonInteractableButtonIgnoresClicksAndLooksGreyed) {
    auto* root = build(kButtons);
    auto* rec = root->GetComponent<Recorder>();
    auto& b = find(root, "B");
    tap(b, 1);
    EXPECT_EQ(rec->added, 0);
    // The tint is read after a frame has run, not straight after the tap.
    engine.frames(1);
    auto* img = b.GetComponent<eng::Image>();
    auto grey = b.GetComponent<eng::Button>()->colors.disabledColor;
    EXPECT_EQ(img->stateTint, grey);
    // The draw list carries the tint.
    bool seen = false;
    for (auto& cmd : ui->drawList())
        if (cmd.source == img) {
            seen = true;
            EXPECT_NEAR(cmd.color.r, grey.r, 1e-5f);
            EXPECT_NEAR(cmd.color.a, grey.a, 1e-5f);
        }
    EXPECT_TRUE(seen);
    // Made interactable, it clicks and loses the grey.
    b.GetComponent<eng::Button>()->interactable = true;
    tap(b, 1);
    EXPECT_EQ(rec->added, 5);
    // The return to white is given twelve frames, so it need not be complete after the first.
    engine.frames(12);
    EXPECT_EQ(img->stateTint, (eng::Color{1, 1, 1, 1}));
    // A canvas group that forbids interaction disables every button under it.
    root->AddComponent<eng::CanvasGroup>()->interactable = false;
    tap(b, 1);
    tap(find(root, "A"), 1);
    EXPECT_EQ(rec->added, 5);
    EXPECT_EQ(rec->clicks, 0);
}

TEST_F(UiTest, ThePointerGoesToTheTopmostDialog) {
    auto* root = build(kButtons);
    auto* rec = root->GetComponent<Recorder>();
    auto& a = find(root, "A");
    // A dialog on a canvas drawn above: its panel covers the screen and blocks.
    auto* dialog = build(R"({
      "name": "Dialog", "components": [ { "type": "Canvas", "sortingOrder": 10 }, { "type": "Recorder" } ],
      "children": [ { "name": "Panel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                        "sizeDelta": [0, 0] }, { "type": "Image", "color": "#00000080" } ],
        "children": [ { "name": "Ok", "components": [ { "type": "RectTransform", "anchoredPosition": [-300, 0],
            "sizeDelta": [100, 60] }, { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "/Dialog", "component": "Recorder", "method": "Clicked" } ] } ] } ] } ]
    })");
    // The dialog has a Recorder of its own, so the two click counts tell which canvas received the
    // tap.
    auto* drec = dialog->GetComponent<Recorder>();
    tap(a);
    EXPECT_EQ(rec->clicks, 0);
    EXPECT_EQ(drec->clicks, 1);  // the dialog's button sits over A
    EXPECT_EQ(ui->raycast(centreOf(a))->name, "Ok");
    // Faded out and not blocking, the dialog lets the pointer through.
    auto* group = dialog->AddComponent<eng::CanvasGroup>();
    // The group is on the dialog's root, so the full-screen panel and the Ok button both stop
    // catching the pointer. If the panel alone still did, A would get no click.
    group->blocksRaycasts = false;
    tap(a);
    EXPECT_EQ(rec->clicks, 1);
    // Within one canvas a later sibling lies over an earlier one.
    group->blocksRaycasts = true;
    // The dialog blocks again, but an order of -1 puts it under the first canvas, so A is hit
    // although the panel covers the whole screen.
    dialog->GetComponent<eng::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(ui->raycast(centreOf(a))->name, "A");
    // The cover is added last under the same root, which makes it a later sibling than A, and it
    // shares A's centre. It has no Button: an Image is enough to catch the pointer.
    auto* cover = engine->buildObject(nlohmann::json::parse(R"({"name": "Cover", "components": [
        {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [50, 50]}, {"type": "Image"}]})"),
                                      "cover", &root->transform);
    EXPECT_EQ(ui->raycast(centreOf(a)), cover);
}

// A press adds 1 and a release adds 100, so the sum tells how many of each took place: 101 is one
// of both, 202 is two of both. A press repeated in each of the five frames would show up as 106.
TEST_F(UiTest, AHeldButtonStaysHeldAcrossFramesWhileAnotherFingerTaps) {
    auto* root = build(R"({
      "name": "Controls", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ],
      "children": [
        { "name": "Right", "components": [ { "type": "RectTransform", "anchoredPosition": [-600, -300], "sizeDelta": [160, 160] },
            { "type": "Image" },
            { "type": "Button", "onPress": [ { "target": "/Controls", "component": "Recorder", "method": "Add", "argument": 1 } ],
              "onRelease": [ { "target": "/Controls", "component": "Recorder", "method": "Add", "argument": 100 } ] } ] },
        { "name": "Jump", "components": [ { "type": "RectTransform", "anchoredPosition": [600, -300], "sizeDelta": [160, 160] },
            { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "/Controls", "component": "Recorder", "method": "Clicked" } ] } ] }
      ]
    })");
    auto* rec = root->GetComponent<Recorder>();
    auto& right = find(root, "Right");
    auto* hold = right.GetComponent<eng::Button>();
    ui->pointerDown(1, centreOf(right), false);
    EXPECT_TRUE(hold->IsHeld());
    EXPECT_EQ(rec->added, 1);
    for (int f = 0; f < 5; ++f) {
        engine.frames(1);
        EXPECT_TRUE(hold->IsHeld()) << f;
    }
    // Pointer 1 is still down on the other button during this tap, so the state of a press has to
    // be kept per pointer.
    tap(find(root, "Jump"), 2);
    EXPECT_EQ(rec->clicks, 1);
    EXPECT_TRUE(hold->IsHeld());
    // Sliding off the button does not let go; lifting the finger does.
    ui->pointerMove(1, {5, 5}, false);
    engine.frames(1);
    EXPECT_TRUE(hold->IsHeld());
    // The release happens outside the button and still runs onRelease, unlike onClick, which needs
    // the release on the button itself.
    ui->pointerUp(1, {5, 5}, false);
    EXPECT_FALSE(hold->IsHeld());
    EXPECT_EQ(rec->added, 101);
    // Hiding the controls while held releases the button.
    ui->pointerDown(1, centreOf(right), false);
    // No pointerUp follows here. Deactivating the object has to end the hold and run onRelease at
    // once, since both are checked without a frame in between.
    right.SetActive(false);
    EXPECT_FALSE(hold->IsHeld());
    EXPECT_EQ(rec->added, 202);
}

TEST_F(UiTest, MouseAndTouchFromTheInputSystemReachTheButtons) {
    auto* root = build(kButtons);
    auto* rec = root->GetComponent<Recorder>();
    auto* in = engine->system<eng::InputSystem>();
    ASSERT_NE(in, nullptr);
    // The input system reports window positions; the off-screen frame is the window.
    ui->setScreenSize(std::nullopt);
    // This frame lets the layout follow the new screen size; a centre taken before it would belong
    // to the old one.
    engine.frames(1);
    Vec2 p = centreOf(find(root, "A"));
    // Press and release both arrive before a single frame runs, so a quick click must not be lost.
    // The second click below spreads them over two frames and uses another pointer id.
    in->pointer(eng::PointerEvent::Type::Down, 0, p, true);
    in->pointer(eng::PointerEvent::Type::Up, 0, p, true);
    engine.frames(1);
    EXPECT_EQ(rec->clicks, 1);
    in->pointer(eng::PointerEvent::Type::Down, 3, p, false);
    engine.frames(1);
    in->pointer(eng::PointerEvent::Type::Up, 3, p, false);
    engine.frames(1);
    EXPECT_EQ(rec->clicks, 2);
}

TEST_F(UiTest, DataNamingAMissingMethodOrTargetIsALoadError) {
    struct Case {
        const char* call;
        const char* message;
    };
    // Each message is a part of the expected error text, not the whole of it. The last case names
    // a component type that exists but lacks the method, which is a different error from the
    // unknown type in the second.
    const Case cases[] = {
        {R"({"target": "", "component": "Recorder", "method": "Nope"})", "has no method \"Nope\""},
        {R"({"target": "", "component": "Nobody", "method": "Clicked"})", "unknown component \"Nobody\""},
        {R"({"target": "Missing", "component": "Recorder", "method": "Clicked"})", "names no object"},
        {R"({"target": "", "component": "Recorder", "method": "Add"})", "needs an \"argument\""},
        {R"({"target": "", "component": "Recorder", "method": "Add", "argument": "x"})", "expected a whole number"},
        {R"({"target": "", "component": "Button", "method": "Clicked"})", "has no method"},
    };
    for (const auto& c : cases) {
        // The object carries a Recorder and an Image beside the button, which leaves the call as
        // the one thing wrong with it.
        std::string json = R"({"name": "X", "components": [ {"type": "Recorder"}, {"type": "Image"},
            {"type": "Button", "onClick": [ )" + std::string(c.call) + "] } ] }";
        // ADD_FAILURE records the failure and carries on, so one case that loads without an error
        // does not hide the others. An exception of another type is not caught here and fails the
        // test.
        try {
            engine->buildObject(nlohmann::json::parse(json), "prefabs/X.json");
            ADD_FAILURE() << "no error for " << c.call;
        } catch (const eng::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}
