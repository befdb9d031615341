// The level from the keyboard and the gamepad: pausing and resuming without a pointer.
#include "HudFixture.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

#include <optional>

#include <SDL.h>

#include "support/VirtualPad.hpp"

using namespace hudtest;
using Src = eng::InputSystem::Source;

namespace {

// Plays the test level from input alone and checks when the pause dialog opens, which button holds
// the focus and how the level resumes. Tests start with play, which fills hud and player, and then
// feed input and let frames run before they look. KeysTest sets sources straight on the
// InputSystem, while GamepadTest builds on it and sends buttons and stick values through a virtual
// SDL pad. That pad is attached once the engine is up and detached before the fixture is torn
// down.
class KeysTest : public HudTest {
protected:
    // Down for one frame and up for the next, so the game sees both edges and a second press of
    // the same source counts as a new one.
    void press(Src s) {
        auto* input = engine->system<eng::InputSystem>();
        input->setSource(s, true);
        engine.frames(1);
        input->setSource(s, false);
        engine.frames(1);
    }
};

TEST_F(KeysTest, EscapeStartOrPPauseTheLevelAndTheDialogsKeysResumeIt) {
    struct Case {
        Src pause, resume;
    };
    // The P and PadB pair also shows that a level paused on one device can be resumed from
    // another.
    const Case cases[] = {{Src::Escape, Src::Escape},   {Src::PadStart, Src::PadStart}, {Src::P, Src::PadB},
                          {Src::Escape, Src::Return},   {Src::PadStart, Src::PadA}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pause " << int(c.pause) << ", resume " << int(c.resume));
        // Loading the level again for each pair keeps a dialog left by the previous pair from
        // passing for this one.
        play(1);
        seconds(0.5);
        press(c.pause);
        ASSERT_NE(hud->pauseDialog(), nullptr);
        seconds(0.6);  // shown, and past the moment a fresh dialog ignores Return
        auto* focus = eng::UiSystem::of(*engine)->focused();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->gameObject().name, "Resume");
        press(c.resume);
        seconds(1);
        EXPECT_EQ(hud->pauseDialog(), nullptr);
    }
}

TEST_F(KeysTest, TheGamepadsBFiresInPlayAndOpensNoDialog) {
    play(1);
    seconds(0.5);
    press(Src::PadB);
    seconds(0.5);
    EXPECT_EQ(hud->pauseDialog(), nullptr);
    EXPECT_EQ(eng::UiSystem::of(*engine)->focused(), nullptr) << "the on-screen controls never take the focus";
}


// A new player sees the keys once, the first time he plays level 1; the
// pause dialog lists them for later.
TEST_F(KeysTest, TheKeysHintShowsOnceOnTheFirstPlayOfLevelOne) {
    auto hintShown = [&] {
        eng::Transform* t = hud->transform().Find("Canvas/TopElements/KeysHint");
        // A hint that is not in the hierarchy counts as not shown, just like one that is switched
        // off.
        return t && t->gameObject().activeInHierarchy();
    };
    struct Step {
        int level;
        bool shown;
    };
    // The order matters, because play keeps the game state between steps. Level 2 comes first to
    // prove that it neither shows the hint nor uses it up for level 1.
    const Step steps[] = {{2, false}, {1, true}, {1, false}, {2, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "level " << s.level << ", shown " << s.shown);
        play(s.level);
        seconds(1);
        EXPECT_EQ(hintShown(), s.shown);
        if (s.shown) {
            seconds(10);
            EXPECT_FALSE(hintShown()) << "it fades after a while";
        }
    }
    press(Src::Escape);
    ASSERT_NE(hud->pauseDialog(), nullptr);
    eng::Transform* hint = hud->pauseDialog()->transform.Find("Panel/Hint");
    ASSERT_NE(hint, nullptr);
    const std::string text = hint->gameObject().GetComponent<eng::Text>()->text;
    for (const char* key : {"Space", "Z", "arrows"}) EXPECT_NE(text.find(key), std::string::npos) << key;
}

// A gamepad the way SDL reports a real one (test::VirtualPad).
class GamepadTest : public KeysTest {
protected:
    std::optional<test::VirtualPad> pad;

    void SetUp() override {
        KeysTest::SetUp();
        pad.emplace();
        ASSERT_TRUE(pad->ready());
    }
    void TearDown() override {
        pad.reset();
        engine.frames(1);  // the game closes its side of the pad
        KeysTest::TearDown();
    }
    void button(SDL_GameControllerButton b) {
        pad->set(b, true);
        engine.frames(1);
        pad->set(b, false);
        engine.frames(1);
    }
    // Unlike button, this does not let go: the stick stays at the value until the next call.
    void stickX(Sint16 v) {
        pad->stickX(v);
        engine.frames(1);
    }
    std::string focusName() {
        auto* f = eng::UiSystem::of(*engine)->focused();
        return f ? f->gameObject().name : "";
    }
};

TEST_F(GamepadTest, StartPausesTheDpadWalksTheDialogAndAResumes) {
    play(1);
    seconds(0.5);
    button(SDL_CONTROLLER_BUTTON_START);
    ASSERT_NE(hud->pauseDialog(), nullptr);
    seconds(0.6);
    EXPECT_EQ(focusName(), "Resume");
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(focusName(), "Replay");
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(focusName(), "Resume");
    button(SDL_CONTROLLER_BUTTON_A);
    seconds(1);
    EXPECT_EQ(hud->pauseDialog(), nullptr);
}

TEST_F(GamepadTest, TheStickRunsTheHeroAndLettingGoStopsHim) {
    play(1);
    seconds(0.5);
    const float x0 = player->transform().position().x;
    // The largest Sint16, so the stick is fully to the right.
    stickX(32767);
    seconds(0.5);
    const float x1 = player->transform().position().x;
    EXPECT_GT(x1, x0 + 0.5f);
    stickX(0);
    seconds(0.5);
    // Measured half a second after the release, so slowing down is allowed; from here on he may
    // drift by at most 0.05.
    const float x2 = player->transform().position().x;
    seconds(0.5);
    EXPECT_NEAR(player->transform().position().x, x2, 0.05f) << "the hero keeps running with the stick let go";
}

}  // namespace
