/*
 * Builds small canvases from JSON, sends them pointer events and checks how sliders, toggles and
 * scroll views answer. A Recorder on the canvas takes the callbacks wired in the JSON, so the
 * tests see both a control's state and what it reported. Pointer positions are in canvas units
 * with the centre at (960, 540), and anchored positions count from there unless the anchors say
 * otherwise. Control values are read straight after an event, while sizes that depend on layout
 * are read after a frame.
 */
#include "UiFixture.hpp"

using namespace uitest;
using eng::Vec2;

TEST_F(UiTest, SliderFollowsClicksAndDragsAndReportsItsValue) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ],
      "children": [ { "name": "Slider",
        "components": [ { "type": "RectTransform", "sizeDelta": [1000, 40] },
                        { "type": "Slider", "fillRect": "Slider/Fill Area/Fill", "handleRect": "Slider/Handle Area/Handle", "value": 0.25,
                          "onValueChanged": [ { "target": "/Canvas", "component": "Recorder", "method": "Value" } ] } ],
        "children": [
          { "name": "Background", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0] }, { "type": "Image", "color": "#333333" } ] },
          { "name": "Fill Area", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0] } ],
            "children": [ { "name": "Fill", "components": [ { "type": "RectTransform", "sizeDelta": [0, 0] },
                                                             { "type": "Image", "color": "#44cc44" } ] } ] },
          { "name": "Handle Area", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0] } ],
            "children": [ { "name": "Handle", "components": [ { "type": "RectTransform", "sizeDelta": [40, 0] },
                                                               { "type": "Image" } ] } ] } ] } ]
    })");
    engine.frames(1);
    auto* slider = get<eng::Slider>(root, "Slider");
    auto* rec = root->GetComponent<Recorder>();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    auto* fill = get<eng::RectTransform>(root, "Slider/Fill Area/Fill");
    // The slider is 1000 wide and its value 0.25, so the fill covers 250.
    EXPECT_NEAR(fill->worldRect().width, 250, 1e-3f);
    // A click three quarters along sets the value there; a drag follows the pointer.
    float left = 960 - 500;
    // The slider runs from 460 to 1460, so the press at 1210 lies 750 / 1000 = 0.75 along it.
    ui->pointerDown(1, {left + 750, 540}, false);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(rec->lastValue, 0.75f, 1e-4f);
    // The small change in y plays no part: only the way along the slider's axis counts, here 900 /
    // 1000.
    ui->pointerMove(1, {left + 900, 560}, false);
    EXPECT_NEAR(slider->value(), 0.9f, 1e-4f);
    // Far beyond the right end the value stops at the maximum, and the drag stays with the slider
    // though the pointer has left it.
    ui->pointerMove(1, {left + 2000, 560}, false);
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    ui->pointerUp(1, {left + 2000, 560}, false);
    // The fill's rectangle is checked only after a frame has run, unlike the value, which changed
    // with the event.
    engine.frames(1);
    EXPECT_NEAR(fill->worldRect().width, 1000, 1e-3f);
    // Whole numbers round; values are clamped to the range.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->setValue(3.4f);
    // In the range 0 to 10, 3.4 becomes 3; the -5 below ends at the minimum, 0.
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->setValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

// Two toggles share the group on the canvas, so turning Sound on must turn Music off without a
// click on Music. Each tick image is enabled only while its toggle is on.
TEST_F(UiTest, TogglesFlipOnClickAndAGroupKeepsOneOn) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "ToggleGroup" } ],
      "children": [
        { "name": "Music", "components": [ { "type": "RectTransform", "anchoredPosition": [-200, 0] }, { "type": "Image" },
            { "type": "Toggle", "isOn": true, "graphic": "Music/Tick", "group": "/Canvas" } ],
          "children": [ { "name": "Tick", "components": [ { "type": "Image" } ] } ] },
        { "name": "Sound", "components": [ { "type": "RectTransform", "anchoredPosition": [200, 0] }, { "type": "Image" },
            { "type": "Toggle", "graphic": "Sound/Tick", "group": "/Canvas" } ],
          "children": [ { "name": "Tick", "components": [ { "type": "Image" } ] } ] }
      ]
    })");
    engine.frames(1);
    auto* music = get<eng::Toggle>(root, "Music");
    auto* sound = get<eng::Toggle>(root, "Sound");
    std::vector<bool> soundChanges;
    // Added after the first frame, so only changes made by the taps are recorded.
    sound->onValueChanged.AddListener([&](bool on) { soundChanges.push_back(on); });
    EXPECT_TRUE(music->isOn());
    EXPECT_FALSE(get<eng::Image>(root, "Sound/Tick")->enabled());
    tap(find(root, "Sound"));
    EXPECT_TRUE(sound->isOn());
    EXPECT_FALSE(music->isOn());
    EXPECT_FALSE(get<eng::Image>(root, "Music/Tick")->enabled());
    // Clicking the one that is on keeps it on (no switching off in this group).
    tap(find(root, "Sound"));
    EXPECT_TRUE(sound->isOn());
    // One entry for two taps: the second changed nothing and must not be reported.
    EXPECT_EQ(soundChanges, (std::vector<bool>{true}));
}

// Follows one map view through a tap, a fling, an overstretch, the wheel and clipping. The steps
// share the content's position, so the later ones set it anew before they begin.
TEST_F(UiTest, ScrollViewDragsWithInertiaSpringsBackAndTakesThePressFromItsButtons) {
    auto* root = build(R"({
      "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "Recorder" } ],
      "children": [ { "name": "Map",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                        { "type": "Image", "color": "#00000000" }, { "type": "RectMask2D" },
                        { "type": "ScrollRect", "content": "Map/Content", "vertical": false } ],
        "children": [ { "name": "Content", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [5000, 0] } ],
          "children": [ { "name": "Level1", "components": [ { "type": "RectTransform", "anchorMin": [0, 0.5],
              "anchorMax": [0, 0.5], "anchoredPosition": [300, 0], "sizeDelta": [200, 200] }, { "type": "Image" },
              { "type": "Button", "onClick": [ { "target": "/Canvas", "component": "Recorder", "method": "Clicked" } ] } ] } ] } ] } ]
    })");
    engine.frames(1);
    auto* content = get<eng::RectTransform>(root, "Map/Content");
    auto* scroll = get<eng::ScrollRect>(root, "Map");
    auto* rec = root->GetComponent<Recorder>();
    auto& level = find(root, "Map/Content/Level1");
    // A short tap on a level button inside the map is a click.
    tap(level, 1);
    EXPECT_EQ(rec->clicks, 1);
    // Dragging from the button scrolls instead; the button gets no click.
    Vec2 start = centreOf(level);
    ui->pointerDown(1, start, false);
    // Ten moves of 40 units make 400 in all. A frame after each move gives the view time to
    // measure a speed, which it needs for the fling after release.
    for (int i = 1; i <= 10; ++i) {
        ui->pointerMove(1, {start.x - 40.0f * i, start.y}, false);
        engine.frames(1);
    }
    ui->pointerUp(1, {start.x - 400, start.y}, false);
    // Still the one click from the tap before: the drag took the press away from the button.
    EXPECT_EQ(rec->clicks, 1);
    // Inside its limits the content follows the pointer one to one.
    EXPECT_NEAR(content->anchoredPosition().x, -400, 1e-3f);
    EXPECT_LT(scroll->velocity().x, -100);  // flung left
    engine.frames(30);
    float coasted = content->anchoredPosition().x;
    // Half a second after release it has coasted at least 50 units beyond the 400 it was dragged.
    EXPECT_LT(coasted, -450);
    engine.frames(300);
    // After five more seconds the speed must be exactly zero, not merely small, so the coasting
    // really ends.
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
    // Dragging past the left end stretches, then springs back to the edge.
    content->setAnchoredPosition({0, 0});
    // Begins at rest on the left edge, so that the stretch below comes from the drag alone.
    scroll->StopMovement();
    // Level1 covers 200 to 400 here, so x = 500 misses it and the press lands on the map's own
    // image, which takes presses though it is fully transparent.
    ui->pointerDown(1, {500, 540}, false);
    ui->pointerMove(1, {700, 540}, false);
    ui->pointerMove(1, {900, 540}, false);
    float stretched = content->anchoredPosition().x;
    // The pointer moved 400 units to the right, from 500 to 900. The content must give way, but by
    // less than that.
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 400);  // rubber band: less than the finger moved
    ui->pointerUp(1, {900, 540}, false);
    engine.frames(120);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5f);
    // The wheel scrolls a horizontal-only view sideways.
    ui->scroll({960, 540}, {0, -1});
    // One notch down moves the content left by scrollSensitivity, counted from the edge it sprang
    // back to.
    EXPECT_NEAR(content->anchoredPosition().x, -scroll->scrollSensitivity, 0.5f);
    // Content outside the view is clipped and not hit.
    content->setAnchoredPosition({-1000, 0});
    // With the content at -1000, Level1 spans -800 to -600, wholly to the left of the view.
    engine.frames(1);
    EXPECT_NE(ui->raycast({10, 540}), &level);
}
