#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/Key.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/player/Player.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;

namespace {

nlohmann::json readJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

struct LevelFile {
    nlohmann::json map;
    int width = 0, height = 0;
    std::vector<uint32_t> ground;
    std::map<std::string, std::vector<nlohmann::json>> objects;  // by class

    explicit LevelFile(const std::string& name) {
        map = readJson(fs::path(TAMBERLO_DATA_DIR) / "levels" / (name + ".tmj"));
        width = map["width"];
        height = map["height"];
        for (auto& l : map["layers"]) {
            if (l["name"] == "Ground") ground = l["data"].get<std::vector<uint32_t>>();
            if (l["type"] == "objectgroup")
                for (auto& o : l["objects"]) objects[o["type"].get<std::string>()].push_back(o);
        }
    }
    size_t count(const std::string& cls) const {
        auto it = objects.find(cls);
        return it == objects.end() ? 0 : it->second.size();
    }
    // The ground tile under a point given in map pixels (y down).
    uint32_t groundAt(double x, double y) const {
        int c = int(x / 128), r = int(y / 128);
        if (c < 0 || r < 0 || c >= width || r >= height) return ~0u;
        return ground[size_t(r * width + c)];
    }
};

class LevelContent : public testing::TestWithParam<const char*> {};

// Every level has one hero, one key and one door, 20 to 40 coins, and nothing
// to collect buried in the ground or outside the map.
TEST_P(LevelContent, HasItsPiecesInPlace) {
    LevelFile level(GetParam());
    EXPECT_EQ(level.count("Hero"), 1u);
    EXPECT_EQ(level.count("Key"), 1u);
    EXPECT_EQ(level.count("Door"), 1u);
    EXPECT_GE(level.count("Coin"), 20u);
    EXPECT_LE(level.count("Coin"), 40u);
    for (const char* cls : {"Coin", "Key", "Baloon", "Shield", "HiddenBlockCollectable", "PetXPCollectable",
                            "Freeze", "Life"}) {
        auto it = level.objects.find(cls);
        if (it == level.objects.end()) continue;
        for (auto& o : it->second)
            EXPECT_EQ(level.groundAt(o["x"], o["y"]), 0u) << GetParam() << ": " << o["name"] << " is inside the ground";
    }
    // What stands on the ground has ground right under it.
    for (const char* cls : {"Hero", "Door", "Chest"}) {
        auto it = level.objects.find(cls);
        if (it == level.objects.end()) continue;
        for (auto& o : it->second) {
            EXPECT_EQ(level.groundAt(o["x"], double(o["y"]) - 1), 0u) << GetParam() << ": " << o["name"];
            EXPECT_NE(level.groundAt(o["x"], double(o["y"]) + 1), 0u) << GetParam() << ": " << o["name"] << " floats";
        }
    }
}

// The map loads with the real runtime and builds what the file lists.
TEST_P(LevelContent, LoadsWithItsObjects) {
    LevelFile level(GetParam());
    test::TestEngine e;
    GameManager::Reset();
    e->loadSceneNow(GetParam());
    e.frames(2);
    EXPECT_NE(game::Player::Instance, nullptr);
    EXPECT_EQ(e.scene().FindObjectsOfType<game::Coin>().size(), level.count("Coin"));
    EXPECT_EQ(e.scene().FindObjectsOfType<game::Key>().size(), 1u);
    EXPECT_EQ(e.scene().FindObjectsOfType<game::Door>().size(), 1u);
    GameManager::Reset();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelContent, testing::Values("Level_1", "Level_2", "Level_3"));

// The third level holds every one-off pickup, the freeze and the bad mushroom.
TEST(LevelContentThree, HoldsEveryPowerUp) {
    LevelFile level("Level_3");
    for (const char* cls : {"Chest", "Shield", "Baloon", "HiddenBlockCollectable", "PetXPCollectable", "Freeze",
                            "Mushroom"})
        EXPECT_EQ(level.count(cls), 1u) << cls;
    EXPECT_GT(level.count("EnemyBase"), 0u);
    EXPECT_GT(level.count("FallZone"), 0u);
}

TEST(LevelContentTwo, HasEnemiesAPitAndWater) {
    LevelFile level("Level_2");
    EXPECT_GT(level.count("EnemyBase"), 0u);
    EXPECT_GT(level.count("FallZone"), 0u);
    EXPECT_GT(level.count("Water"), 0u);
}

// A scripted play of the first level with the arrow keys and the space bar,
// from the start over the steps, the dip and the ledges to the key and then
// through the door. Keys come from tests/fixtures/levels_content/Level_1_play.json.
TEST(LevelOnePlay, ScriptedRunFromStartThroughTheDoor) {
    test::TestEngine e;
    GameManager::Reset();
    SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
    GameManager::EnsureInitialized();
    GameManager::Level::level = 1;
    e->loadSceneNow("Level_1");
    auto* attempt = e.scene().FindObjectOfType<game::LevelAttempt>();
    if (!attempt) attempt = e.scene().CreateObject("Attempt")->AddComponent<game::LevelAttempt>();
    game::Player* player = game::Player::Instance;
    ASSERT_NE(player, nullptr);

    // The door's doorway and the key, as the HUD reports them to the hero.
    int coins = 0;
    const void* tag = &coins;
    game::Coin::PlayerCollectCoin.Subscribe([&] { ++coins; }, tag);
    game::Key::PlayerCollectKey.Subscribe([&] { player->isKeyCollectd = true; }, tag);
    game::Door::PlayerEnterDoor.Subscribe([&] { player->isPlayerOnDoor = true; }, tag);
    game::Door::PlayerExitDoor.Subscribe([&] { player->isPlayerOnDoor = false; }, tag);

    auto script = readJson(fs::path(TAMBERLO_TEST_DIR) / "fixtures/levels_content/Level_1_play.json");
    auto* input = e->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    input->loadScript(script, "Level_1_play.json");
    int last = 0;
    for (auto& ev : script) last = std::max(last, ev["frame"].get<int>());

    std::string trail;
    for (int f = 0; f < last + 120; ++f) {
        e.frames(1);
        if (f % 30 == 0) {
            auto p = player->transform().position();
            trail += std::to_string(f) + ":(" + std::to_string(p.x).substr(0, 5) + "," +
                     std::to_string(p.y).substr(0, 4) + ") ";
        }
    }
    for (auto* ev : {&game::Coin::PlayerCollectCoin, &game::Key::PlayerCollectKey, &game::Door::PlayerEnterDoor,
                     &game::Door::PlayerExitDoor})
        ev->Unsubscribe(tag);

    SCOPED_TRACE("hero positions: " + trail);
    EXPECT_TRUE(player->isKeyCollectd);
    // The plain run picks up the coins on its way: two stars. The third needs the
    // coins on the high ledges and in the dip.
    EXPECT_EQ(coins, 21);
    GameData saved = SaveFileSystem::LoadGameData();
    ASSERT_FALSE(saved.levels.empty());
    EXPECT_EQ(saved.levels[0].level, 1);
    EXPECT_EQ(saved.levels[0].numPassed, 1);
    EXPECT_EQ(saved.levels[0].stars, 2);
    GameManager::Reset();
}

}  // namespace
