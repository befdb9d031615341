// The level from the keyboard and the gamepad: pausing and resuming without a pointer.
#include "HudFixture.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Selectable.hpp"

using namespace hudtest;
using Src = eng::InputSystem::Source;

namespace {

class KeysTest : public HudTest {
protected:
    void press(Src s) {
        auto* input = eng::InputSystem::current();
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
    const Case cases[] = {{Src::Escape, Src::Escape},   {Src::PadStart, Src::PadStart}, {Src::P, Src::PadB},
                          {Src::Escape, Src::Return},   {Src::PadStart, Src::PadA}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pause " << int(c.pause) << ", resume " << int(c.resume));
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

}  // namespace
