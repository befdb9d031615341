// Toasts, screen messages, overlays and the play-time stopwatch, built from
// the shipped templates and run headless at 60 frames a second.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/ui/level/FreezeEffect.hpp"
#include "game/level/LevelTimer.hpp"
#include "game/ui/level/MushroomEffect.hpp"
#include "game/ui/level/ScreenMessage.hpp"
#include "game/ui/level/ToastMessage.hpp"
#include "support/TestEngine.hpp"

namespace {

// Each test gets its own engine and an empty canvas, and the one frame run in SetUp comes before
// any prefab is made. Prefabs are parented to that canvas through make(), and time passes only
// when a test asks for frames.
class HudMessages : public ::testing::Test {
protected:
    test::TestEngine engine;
    eng::GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = engine->buildObject(nlohmann::json::parse(R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ] })"),
                                     "test");
        engine.frames(1);
    }
    eng::GameObject* make(const char* prefab) {
        return engine.scene().Instantiate(eng::PrefabRef{engine->assets().prefab(prefab)}, &canvas->transform);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one: 1.1 s gives 66 frames.
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
};

TEST_F(HudMessages, ToastShowsItsTextAndRemovesItself) {
    // The Ref turns false once its object has been destroyed, which is how these tests see a
    // message go.
    eng::Ref<eng::GameObject> toast = make("prefabs/ui/level/Toast.json");
    toast->GetComponent<game::ToastMessage>()->SetMessage("Level 3");
    EXPECT_EQ(toast->GetComponent<game::ToastMessage>()->messageText->text, "Level 3");
    seconds(1);
    EXPECT_TRUE(toast);
    // This brings the total to 60 + 90 = 150 frames, or 2.5 s.
    seconds(1.5);
    EXPECT_FALSE(toast) << "the toast's animation ends by removing it";
}

TEST_F(HudMessages, ScreenMessagesLongAndShortBothRemoveThemselves) {
    eng::Ref<eng::GameObject> longOne = make("prefabs/ui/level/ScreenMessage.json");
    eng::Ref<eng::GameObject> shortOne = make("prefabs/ui/level/ScreenMessage.json");
    // Only this copy is switched to the short animation; the other keeps the one its prefab starts
    // with. The short one must be gone after 66 frames, the long one after 102.
    shortOne->GetComponent<eng::Animator>()->Play("ScreenMessageShort");
    longOne->GetComponent<game::ScreenMessage>()->SetMessageText("Bonus Level!");
    EXPECT_EQ(longOne->GetComponent<game::ScreenMessage>()->text->text, "Bonus Level!");
    seconds(1.1);
    EXPECT_FALSE(shortOne);
    EXPECT_TRUE(longOne);
    seconds(0.6);
    EXPECT_FALSE(longOne);
}

TEST_F(HudMessages, OverlaysCountDownThenHideAndGo) {
    eng::Ref<eng::GameObject> freeze = make("prefabs/ui/level/FreezeEffect.json");
    eng::Ref<eng::GameObject> mushroom = make("prefabs/ui/level/MushroomEffect.json");
    // Both durations are set before the first frame, because the active flags are checked right
    // after it.
    freeze->GetComponent<game::FreezeEffect>()->freezeEffectTime = 2;
    mushroom->GetComponent<game::MushroomEffect>()->mushroomEffectTime = 4;
    engine.frames(1);
    EXPECT_TRUE(freeze->GetComponent<game::FreezeEffect>()->isFreezeActive);
    EXPECT_TRUE(mushroom->GetComponent<game::MushroomEffect>()->isBadMushroomActive);
    // 127 frames have now run: past the freeze's 2 s (120 frames), but well short of the
    // mushroom's 4 s (240).
    seconds(2.1);
    // The overlay outlives its countdown while it hides, so it must still exist here; the assert
    // also guards the dereference below.
    ASSERT_TRUE(freeze);
    EXPECT_FALSE(freeze->GetComponent<game::FreezeEffect>()->isFreezeActive);
    EXPECT_TRUE(mushroom->GetComponent<game::MushroomEffect>()->isBadMushroomActive);
    seconds(0.6);  // the hide animation
    EXPECT_FALSE(freeze);
    // The total is now 283 frames, about 4.7 s, which covers the mushroom's 4 s and its own
    // hiding.
    seconds(2);
    EXPECT_FALSE(mushroom);
}

TEST_F(HudMessages, StopwatchLeavesPausesOut) {
    auto* o = engine.scene().CreateObject("Timer");
    auto* timer = o->AddComponent<game::LevelTimer>();
    timer->PauseTimer();  // not timing yet: nothing
    EXPECT_FALSE(timer->isPaused);
    timer->StartBackgroundTimer();
    seconds(2);
    timer->PauseTimer();
    seconds(3);
    timer->PauseTimer();  // a second pause does not move the start
    seconds(1);
    timer->ResumeTimer();
    seconds(1);
    // Of the 7 s run, 2 s before the pause and 1 s after the resume count. Had the second pause
    // moved the start, only 1 s would be left out and the result would be 6.
    EXPECT_NEAR(timer->StopTimer(), 3.0, 0.05);
    // Stopping while paused does not count the pause either.
    timer->StartBackgroundTimer();
    seconds(1);
    timer->PauseTimer();
    seconds(5);
    // 6 s have run, 5 of them paused, and no resume came before the stop.
    EXPECT_NEAR(timer->StopTimer(), 1.0, 0.05);
    EXPECT_FALSE(timer->isTiming);
}

}  // namespace
