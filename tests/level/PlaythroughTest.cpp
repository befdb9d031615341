/*
 * Plays a small level from the hero's first step through the door in the real engine and checks
 * the save that comes out. MapData builds a scratch data folder whose only level is the shipped
 * map with its objects replaced. The engine reads from that folder, so MapData has to be created
 * first and outlive it. The game's state is static and shared between tests, hence the reset
 * before the level is loaded and again at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/level/LevelAttempt.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "tests/level/LevelWorld.hpp"

namespace fs = std::filesystem;
using namespace leveltest;

namespace {

// The shipped data with one map of our own: the test level's ground, the hero
// and a row of level objects up to the door in front of the first wall.
struct MapData {
    test::TempDir dir;
    MapData() {
        fs::path data = TAMBERLO_DATA_DIR;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), dir.path() / e.path().filename());
        // These three are plain files, and the loop above linked them as directories. The old link
        // has to go first, because create_symlink fails on a path that exists; remove deletes the
        // link, not the shipped file behind it.
        for (const char* f : {"layers.json", "sorting_layers.json", "settings.json"}) {
            fs::remove(dir.path() / f);
            fs::create_symlink(data / f, dir.path() / f);
        }
        std::ifstream in(data / "levels/Level_1.tmj");
        nlohmann::json map = nlohmann::json::parse(in);
        // Each object layer gets the whole list, so the test's count of three coins holds for a
        // map with one object layer.
        for (auto& layer : map["layers"])
            if (layer["type"] == "objectgroup") layer["objects"] = objects();
        fs::create_directory(dir.path() / "levels");
        dir.write("levels/Level_1.tmj", map.dump(1));
    }
    static nlohmann::json point(int id, const char* type, double x, double y, nlohmann::json props = nullptr) {
        nlohmann::json o = {{"id", id}, {"name", std::string(type) + std::to_string(id)}, {"type", type}, {"x", x},
                            {"y", y}, {"width", 0}, {"height", 0}, {"rotation", 0}, {"visible", true}, {"point", true}};
        if (!props.is_null()) o["properties"] = props;
        return o;
    }
    static nlohmann::json objects() {
        // The floor's top is at y = 1920 px from column 0 to 13; column 14 is a wall.
        return nlohmann::json::array({
            point(1, "Hero", 384, 1920),
            point(2, "Coin", 640, 1860),
            point(3, "Coin", 768, 1860),
            point(4, "Coin", 896, 1860),
            point(5, "Key", 1024, 1850),
            point(6, "Chest", 1216, 1920,
                  nlohmann::json::array({{{"name", "Pickup:Chest.chestTypeDefData"}, {"type", "string"},
                                          {"value", "catalogues/chests.json#1"}},
                                         {{"name", "Art:SpriteRenderer.sprite"}, {"type", "string"},
                                          {"value", "art/level/chest_silver.svg"}}})),
            point(7, "Door", 1700, 1920),
        });
    }
};

}  // namespace

TEST(Playthrough, CoinsKeyAndChestThenTheDoorPassesTheLevel) {
    MapData data;
    test::TestEngine e(data.dir.path());
    GameManager::Reset();
    SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
    GameManager::Level::level = 1;
    e->loadSceneNow("Level_1");
    auto* attempt = e.scene().CreateObject("HUD")->AddComponent<game::LevelAttempt>();

    // No HUD: the attempt hears of the pickups, the key and the door itself.
    game::Player* player = game::Player::Instance;
    ASSERT_NE(player, nullptr);

    e.frames(30);
    EXPECT_EQ(attempt->totalCoinsOnLevel, 3);
    player->playerController->RightPressed();
    // At 128 px a unit the way from 384 to 1700 px is about 10.3 units; 300 frames at 60 a second
    // give him five seconds for it.
    for (int i = 0; i < 300 && !player->isPlayerOnDoor; ++i) e.frames(1);
    EXPECT_EQ(attempt->coinsCollectedInLevel, 3);
    EXPECT_TRUE(attempt->isChestCollectd);
    EXPECT_TRUE(player->isKeyCollectd);
    EXPECT_EQ(player->collectedChestID, 1);
    ASSERT_TRUE(player->isPlayerOnDoor);
    player->playerController->RightRelease();
    e.frames(10);
    // Checked again because he could have slid on after the key was let go: the bubble button is
    // expected to open the door only from the doorway.
    ASSERT_TRUE(player->isPlayerOnDoor);
    player->playerController->FireBubblePressed();
    e.frames(60);

    GameData saved = SaveFileSystem::LoadGameData();
    ASSERT_EQ(saved.levels.size(), 1u);
    EXPECT_EQ(saved.levels[0].stars, 3);
    EXPECT_EQ(saved.levels[0].numPassed, 1);
    EXPECT_TRUE(saved.levels[0].collectables.chest);
    GameManager::Reset();
}
