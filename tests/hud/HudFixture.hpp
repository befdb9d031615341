#pragma once
// A headless engine on the shipped data that plays the test level with the
// real HUD; the game state starts afresh for every test.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/player/Player.hpp"
#include "game/ui/level/GameUI.hpp"
#include "support/TestEngine.hpp"

namespace hudtest {

class HudTest : public ::testing::Test {
protected:
    test::TestEngine engine;
    game::GameUI* hud = nullptr;
    game::Player* player = nullptr;

    void SetUp() override {
        GameManager::Reset();
        SaveFileSystem::SetDataPath(engine.dataDir());
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        eng::UiSystem::of(*engine)->setScreenSize(eng::Vec2{1920, 1080});
    }
    void TearDown() override { GameManager::Reset(); }

    // Loads a level scene as the map would: the game state names it first.
    void play(int level, int levelTime = 0, const std::string& scene = "Level_1") {
        GameManager::EnsureInitialized();
        GameManager::Level::level = level;
        GameManager::Level::levelTime = levelTime;
        GameManager::Level::isBonus = levelTime > 0;
        engine->loadSceneNow(scene);
        engine.frames(1);
        hud = engine.scene().FindObjectOfType<game::GameUI>();
        ASSERT_NE(hud, nullptr);
        player = hud->player.get();
        ASSERT_NE(player, nullptr);
    }
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
    eng::GameObject& hudObject(const std::string& path) {
        eng::Transform* t = hud->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }
    // A finger on the middle of a HUD object.
    void tap(const std::string& path, int finger = 1) {
        auto* ui = eng::UiSystem::of(*engine);
        eng::Rect r = hudObject(path).GetComponent<eng::RectTransform>()->worldRect();
        eng::Vec2 screen = eng::UiSystem::screenSizeOf(*engine);
        eng::Vec2 p{r.center().x, screen.y - r.center().y};
        ui->pointerDown(finger, p, false);
        ui->pointerUp(finger, p, false);
    }
};

}  // namespace hudtest
