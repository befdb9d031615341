// A player with nothing but a gamepad: from the level map into level 1,
// pausing and resuming, along the level to the door, through the
// level-completed dialog and back to the map.
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "HudFixture.hpp"
#include "engine/ui/Selectable.hpp"
#include "game/ui/level/LevelCompleted.hpp"
#include "support/VirtualPad.hpp"

using namespace hudtest;

namespace {

class GamepadJourney : public HudTest {
protected:
    std::optional<test::VirtualPad> pad;

    void SetUp() override {
        HudTest::SetUp();
        pad.emplace();
        ASSERT_TRUE(pad->ready());
    }
    void TearDown() override {
        pad.reset();
        engine.frames(1);  // the game closes its side of the pad
        HudTest::TearDown();
    }
    void press(SDL_GameControllerButton b) {
        pad->set(b, true);
        engine.frames(2);
        pad->set(b, false);
        engine.frames(2);
    }
    std::string focusName() {
        auto* f = eng::UiSystem::of(*engine)->focused();
        return f ? f->gameObject().name : "";
    }
    // Frames until the scene of that name is the one running.
    bool waitForScene(const std::string& name, int frames) {
        for (int i = 0; i < frames && engine.scene().name() != name; ++i) engine.frames(1);
        return engine.scene().name() == name;
    }
    // Presses the d-pad one way until the focus is on `name`.
    bool focusOn(const std::string& name, SDL_GameControllerButton way) {
        for (int i = 0; i < 6 && focusName() != name; ++i) press(way);
        return focusName() == name;
    }
};

// The keyboard run of level 1 (tests/fixtures/levels_content), played on the
// pad: the d-pad runs, A jumps, X fires and opens the door.
SDL_GameControllerButton padButtonFor(const std::string& key) {
    if (key == "RightArrow") return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    if (key == "LeftArrow") return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    if (key == "UpArrow") return SDL_CONTROLLER_BUTTON_A;
    if (key == "Space") return SDL_CONTROLLER_BUTTON_X;
    ADD_FAILURE() << "no pad button for " << key;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

TEST_F(GamepadJourney, FromTheMapThroughLevelOneAndItsDialogsBackToTheMap) {
    GameManager::EnsureInitialized();
    engine->loadSceneNow("DashboardScene");
    // The first day's reward covers the map and takes A once it has shown.
    engine.frames(100);
    press(SDL_CONTROLLER_BUTTON_A);
    engine.frames(150);
    ASSERT_EQ(focusName(), "Level 1") << "the focus opens on the level to play";
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(waitForScene("Level_1", 30));
    engine.frames(1);
    hud = engine.scene().FindObjectOfType<game::GameUI>();
    ASSERT_NE(hud, nullptr);
    player = hud->player.get();
    ASSERT_NE(player, nullptr);

    // Start pauses; A on the focused Resume goes back to the play.
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_NE(hud->pauseDialog(), nullptr);
    seconds(0.6);
    EXPECT_EQ(focusName(), "Resume");
    press(SDL_CONTROLLER_BUTTON_A);
    seconds(1);
    ASSERT_EQ(hud->pauseDialog(), nullptr);

    // Along the level on the pad to the door, key taken on the way.
    std::ifstream file(std::string(TAMBERLO_TEST_DIR) + "/fixtures/levels_content/Level_1_play.json");
    const nlohmann::json script = nlohmann::json::parse(file);
    int last = 0;
    for (const auto& ev : script) last = std::max(last, ev["frame"].get<int>());
    for (int f = 0; f <= last; ++f) {
        for (const auto& ev : script)
            if (ev["frame"].get<int>() == f) pad->set(padButtonFor(ev["key"]), ev.value("down", false));
        engine.frames(1);
    }
    game::LevelCompleted* completed = nullptr;
    for (int i = 0; i < 600 && !completed; ++i) {
        engine.frames(1);
        completed = engine.scene().FindObjectOfType<game::LevelCompleted>();
    }
    ASSERT_NE(completed, nullptr) << "the door opened and the level-completed dialog came up; hero at x "
                                  << player->transform().position().x;

    // The dialog takes the focus; the d-pad walks it to Home and A goes to the map.
    seconds(1.5);
    EXPECT_NE(focusName(), "") << "the dialog has the focus";
    ASSERT_TRUE(focusOn("Home", SDL_CONTROLLER_BUTTON_DPAD_LEFT)) << "focus on " << focusName();
    press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(waitForScene("DashboardScene", 120));
    seconds(1);
    EXPECT_EQ(focusName(), "Level 2") << "back on the map, the focus on the level that opened";
}

}  // namespace
