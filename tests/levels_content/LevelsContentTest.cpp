#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/TileMap.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/level/CirclePlatform.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/FallZone.hpp"
#include "game/level/HorizontalPlatform.hpp"
#include "game/level/LevelBase.hpp"
#include "game/level/Key.hpp"
#include "game/level/LevelAttempt.hpp"
#include "game/level/VerticalPlatform.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "game/ui/level/BonusPassedDialog.hpp"
#include "game/ui/level/GameUI.hpp"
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
                for (auto& o : l["objects"]) objects[o.value("type", "")].push_back(o);  // marks have no class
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

INSTANTIATE_TEST_SUITE_P(Shipped, LevelContent,
                         testing::Values("Level_1", "Level_2", "Level_3", "Level_4", "Level_5", "Level_6", "Level_7",
                                         "Level_8", "Level_9", "Level_10", "Level_11", "Level_12", "Level_13",
                                         "Level_14", "Level_15", "Level_16", "Level_17", "Level_18",
                                         "Level_19", "Level_20", "Level_21", "Level_22", "Level_23", "Level_24",
                                         "Level_25", "Level_26", "Level_27", "Level_28", "Level_29", "Level_30",
                                         "Level_31", "Level_32", "Level_33", "Level_34", "Level_35", "Level_36"));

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

// Scripted plays with the arrow keys and the space bar, from the start over
// the steps, pits, pools and ledges to the key and then through the door. The
// keys come from tests/fixtures/levels_content/Level_N_play.json.
struct Play {
    const char* level;
    int number;
    int coins;  // what the plain run picks up on its way
    int stars;
};

// A level loaded for a play, with the coins, the key and the doorway reported
// to the hero as the HUD reports them; on its way out it checks the run.
struct LevelRun {
    const Play& play;
    test::TestEngine e;
    game::Player* player = nullptr;
    int coins = 0, lives = 0;

    explicit LevelRun(const Play& p) : play(p) {
        GameManager::Reset();
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        GameManager::EnsureInitialized();
        GameManager::Level::level = play.number;
        e->loadSceneNow(play.level);
        if (!e.scene().FindObjectOfType<game::LevelAttempt>())
            e.scene().CreateObject("Attempt")->AddComponent<game::LevelAttempt>();
        player = game::Player::Instance;
        if (!player) return;
        lives = player->numLives;
        subscriptions += game::Coin::PlayerCollectCoin.Listen([this] { ++coins; });
        subscriptions += game::Key::PlayerCollectKey.Listen([this] { player->isKeyCollectd = true; });
        subscriptions += game::Door::PlayerEnterDoor.Listen([this] { player->isPlayerOnDoor = true; });
        subscriptions += game::Door::PlayerExitDoor.Listen([this] { player->isPlayerOnDoor = false; });
    }
    ~LevelRun() {
        subscriptions.clear();
        GameManager::Reset();
    }
    eng::Vec3 at() const { return player->transform().position(); }
    eng::Subscriptions subscriptions;

    void expectPassed() {
        EXPECT_TRUE(player->isPlayerOnDoor);
        EXPECT_TRUE(player->isKeyCollectd);
        // A clean run: walkers are trapped or jumped, pits cleared, no life lost.
        EXPECT_EQ(player->numLives, lives);
        // The plain run earns fewer than three stars: the third needs the coins
        // off the path (high ledges, the dip, the pool).
        EXPECT_EQ(coins, play.coins);
        // The record is looked up by its number: a level played first (or whose
        // one-off pickups were taken) adds its record after those already there.
        GameData saved = SaveFileSystem::LoadGameData();
        auto record = std::find_if(saved.levels.begin(), saved.levels.end(),
                                   [&](const GameData::Level& l) { return l.level == play.number; });
        ASSERT_NE(record, saved.levels.end()) << "no record of level " << play.number;
        EXPECT_EQ(record->numPassed, 1);
        EXPECT_EQ(record->stars, play.stars);
    }
};

class LevelPlay : public testing::TestWithParam<Play> {};

TEST_P(LevelPlay, ScriptedRunFromStartThroughTheDoor) {
    const Play& play = GetParam();
    LevelRun run(play);
    auto& e = run.e;
    game::Player* player = run.player;
    ASSERT_NE(player, nullptr);

    const std::string file = std::string(play.level) + "_play.json";
    auto script = readJson(fs::path(TAMBERLO_TEST_DIR) / "fixtures/levels_content" / file);
    auto* input = e->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    input->loadScript(script, file);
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
    SCOPED_TRACE("hero positions: " + trail);
    run.expectPassed();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPlay,
                         testing::Values(Play{"Level_1", 1, 21, 2}, Play{"Level_2", 2, 22, 2},
                                         Play{"Level_3", 3, 21, 2}),
                         [](const testing::TestParamInfo<Play>& i) { return std::string(i.param.level); });

// The autopilot: it steers the hero with the real arrow keys and space bar
// along the route drawn in the level's Route layer, step by step: it runs to a
// step's column, then does the step's action, running on towards the next step.
struct RouteStep {
    int order;
    float x;
    std::string action;
    int frames;
};

std::vector<RouteStep> routeOf(eng::Scene& scene) {
    std::vector<RouteStep> steps;
    for (auto* mo : scene.FindObjectsOfType<eng::MapObject>())
        if (mo->properties.contains("routeAction"))
            steps.push_back({mo->properties.value("routeStep", 0), mo->transform().position().x,
                             mo->properties["routeAction"].get<std::string>(), mo->properties.value("routeFrames", 0)});
    std::sort(steps.begin(), steps.end(), [](const RouteStep& a, const RouteStep& b) { return a.order < b.order; });
    return steps;
}

class LevelRoute : public testing::TestWithParam<Play> {};

TEST_P(LevelRoute, AutopilotAlongTheRouteThroughTheDoor) {
    using Src = eng::InputSystem::Source;
    LevelRun run(GetParam());
    ASSERT_NE(run.player, nullptr);
    auto* input = run.e->system<eng::InputSystem>();
    ASSERT_NE(input, nullptr);
    auto* pc = run.player->GetComponent<game::PlayerController>();
    ASSERT_NE(pc, nullptr);
    const auto steps = routeOf(run.e.scene());
    ASSERT_FALSE(steps.empty()) << "the level has no route";
    ASSERT_EQ(steps.back().action, "door");

    std::string trail;
    int frame = 0, lives = run.player->numLives;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            run.e.frames(1);
            if (run.player->numLives != lives) {
                lives = run.player->numLives;
                trail += "LIFE LOST " + std::to_string(frame) + ":(" + std::to_string(run.at().x).substr(0, 5) + "," +
                         std::to_string(run.at().y).substr(0, 4) + ") ";
                // What hurt him, most likely: the nearest enemy or hazard.
                float best = 1e9f;
                std::string nearest;
                for (auto* enemy : run.e.scene().FindObjectsOfType<game::Enemy>()) {
                    const eng::Vec3 p = enemy->transform().position();
                    const float d = (p.x - run.at().x) * (p.x - run.at().x) + (p.y - run.at().y) * (p.y - run.at().y);
                    if (d < best) best = d, nearest = enemy->gameObject().name + " at (" +
                                                      std::to_string(p.x).substr(0, 5) + "," +
                                                      std::to_string(p.y).substr(0, 4) + ") ";
                }
                trail += "nearest " + nearest;
            }
            if (frame % 30 == 0)
                trail += std::to_string(frame) + ":(" + std::to_string(run.at().x).substr(0, 5) + "," +
                         std::to_string(run.at().y).substr(0, 4) + ") ";
        }
    };
    auto steer = [&](int dir) {
        input->setSource(Src::Left, dir < 0);
        input->setSource(Src::Right, dir > 0);
    };
    auto press = [&](Src key, int n) {
        input->setSource(key, true);
        frames(n);
        input->setSource(key, false);
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const RouteStep& s = steps[i];
        const int dir = s.x > run.at().x ? 1 : -1;
        steer(dir);
        // A step not reached in 15 seconds: the hero is stuck or fell.
        for (int n = 0; (run.at().x - s.x) * float(dir) < 0; ++n) {
            ASSERT_LT(n, 900) << "step " << s.order << " (" << s.action << " at x " << s.x << ") not reached; hero "
                              << trail;
            frames(1);
        }
        const int next = i + 1 < steps.size() ? (steps[i + 1].x > run.at().x ? 1 : -1) : 0;
        const bool jumps = s.action == "jump" || s.action == "hop" || s.action == "double";
        // A jump is taken from the ground: still landing, the key would be the second jump.
        for (int n = 0; jumps && !pc->isOnGround; ++n) {
            ASSERT_LT(n, 120) << "the hero never lands before step " << s.order << "; hero " << trail;
            frames(1);
        }
        if (s.action == "jump" || s.action == "hop") {
            steer(next);
            press(Src::Up, s.frames);
        } else if (s.action == "double") {
            steer(next);
            press(Src::Up, s.frames);
            frames(4);
            press(Src::Up, 8);
        } else if (s.action == "wait") {
            steer(0);
            frames(s.frames);
        } else if (s.action == "board") {
            // A ride on the path: he steps on once its near end, level with his feet, is at most a
            // cell ahead of him on the way to the next step (rides are two cells wide).
            steer(0);
            ASSERT_LT(i + 1, steps.size()) << "step " << s.order << ": board needs a step after it";
            const float way = steps[i + 1].x > run.at().x ? 1.0f : -1.0f;
            auto rideHere = [&] {
                std::vector<eng::Component*> rides;
                for (auto* p : run.e.scene().FindObjectsOfType<game::HorizontalPlatform>()) rides.push_back(p);
                for (auto* p : run.e.scene().FindObjectsOfType<game::VerticalPlatform>()) rides.push_back(p);
                for (auto* p : run.e.scene().FindObjectsOfType<game::CirclePlatform>()) rides.push_back(p);
                for (auto* p : rides) {
                    const eng::Vec3 top = p->transform().position();
                    const float ahead = (top.x - run.at().x) * way;
                    if (std::fabs(top.y - run.at().y) < 0.35f && ahead > 0 && ahead < 2.0f) return true;
                }
                return false;
            };
            for (int n = 0; !rideHere(); ++n) {
                ASSERT_LT(n, s.frames) << "step " << s.order << ": no ride came; hero " << trail;
                frames(1);
            }
        } else if (s.action == "door") {
            steer(0);
            frames(30);
            press(Src::Space, 2);
            frames(90);
        } else {
            ASSERT_EQ(s.action, "run") << "step " << s.order;
        }
    }
    SCOPED_TRACE("hero positions: " + trail);
    run.expectPassed();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRoute,
                         testing::Values(Play{"Level_4", 4, 23, 2}, Play{"Level_5", 5, 23, 2}, Play{"Level_6", 6, 20, 2},
                                         Play{"Level_7", 7, 28, 2}, Play{"Level_8", 8, 23, 2},
                                         Play{"Level_9", 9, 26, 2}, Play{"Level_10", 10, 23, 2},
                                         Play{"Level_11", 11, 22, 2}, Play{"Level_12", 12, 25, 2},
                                         Play{"Level_13", 13, 26, 2}, Play{"Level_14", 14, 25, 2},
                                         Play{"Level_15", 15, 27, 2}, Play{"Level_16", 16, 24, 2},
                                         Play{"Level_17", 17, 23, 2}, Play{"Level_18", 18, 21, 2},
                                         Play{"Level_19", 19, 29, 2}, Play{"Level_20", 20, 25, 2},
                                         Play{"Level_21", 21, 27, 2}, Play{"Level_22", 22, 22, 2},
                                         Play{"Level_23", 23, 17, 2}, Play{"Level_24", 24, 20, 2},
                                         Play{"Level_25", 25, 24, 2}, Play{"Level_26", 26, 20, 2},
                                         Play{"Level_27", 27, 24, 2}, Play{"Level_28", 28, 18, 2},
                                         Play{"Level_29", 29, 28, 2}, Play{"Level_30", 30, 21, 2},
                                         Play{"Level_31", 31, 21, 2}, Play{"Level_32", 32, 24, 2},
                                         Play{"Level_33", 33, 20, 2}, Play{"Level_34", 34, 19, 2},
                                         Play{"Level_35", 35, 20, 2}, Play{"Level_36", 36, 21, 2}),
                         [](const testing::TestParamInfo<Play>& i) { return std::string(i.param.level); });

}  // namespace

namespace {

// The hero stood at a spot of a level, facing right, with the level running.
struct HeroAt {
    test::TestEngine e;
    game::Player* player = nullptr;
    game::PlayerController* pc = nullptr;
    HeroAt(const char* level, float x, float y) {
        GameManager::Reset();
        e->loadSceneNow(level);
        e.frames(2);
        player = game::Player::Instance;
        pc = player->GetComponent<game::PlayerController>();
        player->transform().setPosition({x, y, 0});
        e.frames(30);
    }
    ~HeroAt() { GameManager::Reset(); }
    eng::Vec3 at() { return player->transform().position(); }
};

}  // namespace

// The wall before the pet treat in level 3 is four tiles high: the held jump
// falls short of its top, a double jump started while rising lands on it.
TEST(LevelContentThree, TheWallNeedsTheDoubleJump) {
    const float wallLeft = 31, wallRight = 36, wallTop = 9;
    auto play = [&](bool doubleJump) {
        HeroAt h("Level_3", 28.5f, 5.05f);
        EXPECT_NEAR(h.at().y, 5, 0.05);
        bool onTop = false;
        auto run = [&](int n) {
            for (int i = 0; i < n; ++i) {
                h.e.frames(1);
                auto p = h.at();
                onTop |= p.x > wallLeft + 0.3f && p.x < wallRight && std::abs(p.y - wallTop) < 0.1f;
            }
        };
        h.pc->RightPressed();
        h.pc->JumpPressed();
        run(18);
        h.pc->JumpRelease();
        if (doubleJump) {
            run(4);
            h.pc->JumpPressed();
            run(6);
            h.pc->JumpRelease();
        }
        run(60);
        return onTop;
    };
    EXPECT_FALSE(play(false));
    EXPECT_TRUE(play(true));
}

// Left alone for ten seconds, the walkers of levels 2 and 3 keep to
// the ground they patrol (up a slope at most): none drops into a pit or the water.
TEST(LevelContentWalkers, KeepToTheirGround) {
    for (const char* level : {"Level_2", "Level_3"}) {
        test::TestEngine e;
        GameManager::Reset();
        e->loadSceneNow(level);
        e.frames(30);
        // The hero waits out of reach at the start; the walkers patrol.
        const auto walkers = e.scene().FindObjectsOfType<game::EnemyBase>();
        ASSERT_FALSE(walkers.empty()) << level;
        std::vector<float> startY;
        for (auto* w : walkers) startY.push_back(w->transform().position().y);
        e.frames(600);
        for (size_t i = 0; i < walkers.size(); ++i)
            EXPECT_GT(walkers[i]->transform().position().y, startY[i] - 0.3f)
                << level << " " << walkers[i]->transform().parent()->gameObject().name;
        GameManager::Reset();
    }
}

// No flight, jump or push carries the hero out of a level: walls at the map's
// sides and a ceiling at its top hold him in (a balloon near the edge once
// carried him over the side wall, where he fell for ever), and below the map
// a thorny floor costs a life as a pit does.
// Every level map the game ships, regular and bonus.
std::vector<std::string> shippedLevelNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(TAMBERLO_DATA_DIR) / "levels"))
        if (entry.path().extension() == ".tmj") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LevelEdges : public testing::TestWithParam<std::string> {};

TEST_P(LevelEdges, HoldTheHeroIn) {
    struct Push {
        const char* name;
        eng::Vec2 velocity;
    };
    const Push pushes[] = {{"up and left", {-12, 12}}, {"up and right", {12, 12}}, {"straight up", {0, 15}}};
    const std::string level = GetParam();
    LevelFile file(level);
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.name);
        test::TestEngine e;
        GameManager::Reset();
        e->loadSceneNow(level);
        e.frames(2);
        game::Player* player = game::Player::Instance;
        ASSERT_NE(player, nullptr);
        // The hero's own controller would set his speed: the push replaces it.
        player->GetComponent<game::PlayerController>()->setEnabled(false);
        auto* rb = player->GetComponent<eng::Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        float highest = 0, leftmost = 1e9f, rightmost = -1e9f;
        for (int f = 0; f < 150; ++f) {
            rb->setVelocity(push.velocity);
            e.frames(1);
            const eng::Vec3 p = player->transform().position();
            highest = std::max(highest, p.y);
            leftmost = std::min(leftmost, p.x);
            rightmost = std::max(rightmost, p.x);
        }
        EXPECT_LE(highest, float(file.height));
        EXPECT_GE(leftmost, 0.0f);
        EXPECT_LE(rightmost, float(file.width));
        GameManager::Reset();
    }
    // Dropped under the map he lands on the floor there and loses a life.
    test::TestEngine e;
    GameManager::Reset();
    e->loadSceneNow(level);
    e.frames(2);
    game::Player* player = game::Player::Instance;
    ASSERT_NE(player, nullptr);
    int lost = 0;
    auto counting = game::FallZone::PlayerLostLife.Listen([&] { ++lost; });
    player->transform().setPosition({float(file.width) / 2, -1.9f, 0});
    e.frames(60);
    EXPECT_EQ(lost, 1);
    EXPECT_GT(player->transform().position().y, -3.0f);
    GameManager::Reset();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelEdges, testing::ValuesIn(shippedLevelNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// A level opens with the camera settling from a wide view onto the hero and
// the level's title; both are short, end on their own, and any key ends both
// at once. After the opening the view's size belongs to the idle zoom again.
TEST(LevelOpening, IsShortAndAnyInputSkipsIt) {
    using Src = eng::InputSystem::Source;
    struct Case {
        const char* name;
        int pressAt;  // frame of a key press; -1: none
        int cameraEndsBy, titleEndsBy;
    };
    const Case cases[] = {{"left alone", -1, 100, 150}, {"a key early on", 10, 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine e;
        GameManager::Reset();
        e->loadSceneNow("Level_1");
        auto* input = e->system<eng::InputSystem>();
        ASSERT_NE(input, nullptr);
        e.frames(3);
        eng::Camera* cam = eng::Camera::main(e.scene());
        ASSERT_NE(cam, nullptr);
        auto* base = e.scene().FindObjectOfType<game::LevelBase>();
        ASSERT_NE(base, nullptr);
        ASSERT_TRUE(base->titleText);
        EXPECT_EQ(base->titleText->text, "First Steps");
        auto* title = base->GetComponent<eng::CanvasGroup>();
        ASSERT_NE(title, nullptr);
        EXPECT_GT(cam->orthographicSize, 5.5f);
        int cameraEnded = -1, titleEnded = -1;
        for (int f = 3; f < 200; ++f) {
            if (f == c.pressAt) input->setSource(Src::Space, true);
            if (f == c.pressAt + 1) input->setSource(Src::Space, false);
            e.frames(1);
            if (cameraEnded < 0 && std::abs(cam->orthographicSize - 5) < 1e-4f) cameraEnded = f;
            if (titleEnded < 0 && !base->animator->enabled()) titleEnded = f;
        }
        EXPECT_GE(cameraEnded, 0);
        EXPECT_LE(cameraEnded, c.cameraEndsBy);
        EXPECT_GE(titleEnded, 0);
        EXPECT_LE(titleEnded, c.titleEndsBy);
        EXPECT_LT(title->alpha, 0.01f) << "the title is gone";
        // Idle for a while, the camera zooms out: nothing holds the size at 5.
        e.frames(60 * 8);
        EXPECT_GT(cam->orthographicSize, 5.5f);
        GameManager::Reset();
    }
}
// A bonus level runs its countdown with the hero standing still and ends with
// the bonus-passed dialog once the time is up, not before; the pass is saved. It
// does so started from the map, opened by its name alone (the time then comes from
// the map's file), and when the local clock goes back an hour during the run.
struct Countdown {
    int bonus;
    bool fromMap;
    bool clockGoesBack;
};

class BonusCountdown : public testing::TestWithParam<Countdown> {};

TEST_P(BonusCountdown, EndsWithItsDialogWhenTheTimeIsUp) {
    const Countdown c = GetParam();
    test::TestEngine e;
    GameManager::Reset();
    SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
    e->clock().setLocalOffset(3600);
    // The map lists the bonus levels with their times.
    e->loadSceneNow("DashboardScene");
    e.frames(2);
    auto entry = std::find_if(GameManager::bonusLevels.begin(), GameManager::bonusLevels.end(),
                              [&](const GameManager::BonusLevelData& b) { return b.level == c.bonus; });
    ASSERT_NE(entry, GameManager::bonusLevels.end()) << "bonus level " << c.bonus << " is not on the map";
    const int levelTime = entry->levelTime;
    ASSERT_GT(levelTime, 0);
    if (c.fromMap) {
        GameManager::Level::level = c.bonus;
        GameManager::Level::isBonus = true;
        GameManager::Level::levelTime = levelTime;
    } else {
        GameManager::Reset();
    }
    e->loadSceneNow("Bonus_Level_" + std::to_string(c.bonus));

    auto dialogShown = [&] { return e.scene().FindObjectOfType<game::BonusPassedDialog>() != nullptr; };
    // The intro ("Bonus Level!", 3, 2, 1, GO) takes about five seconds before the countdown starts.
    const int introFrames = 5 * 60, timeUp = introFrames + levelTime * 60;
    int frame = 0;
    for (; frame < timeUp && !dialogShown(); ++frame) {
        if (c.clockGoesBack && frame == introFrames + 10 * 60) e->clock().setLocalOffset(0);
        e.frames(1);
    }
    EXPECT_FALSE(dialogShown()) << "the dialog came " << (timeUp - frame) / 60.0 << " s before the time was up";
    for (; frame < timeUp + 4 * 60 && !dialogShown(); ++frame) e.frames(1);
    ASSERT_TRUE(dialogShown()) << "no dialog " << frame / 60 << " s after the start of a " << levelTime
                               << " s bonus level";
    EXPECT_TRUE(GameManager::IsBonusLevelPassed(c.bonus));
    GameData saved = SaveFileSystem::LoadGameData();
    EXPECT_TRUE(std::any_of(saved.bonusLevels.begin(), saved.bonusLevels.end(),
                            [&](const GameData::BonusLevel& b) { return b.level == c.bonus; }));
    GameManager::Reset();
}

INSTANTIATE_TEST_SUITE_P(Shipped, BonusCountdown,
                         testing::Values(Countdown{1, true, false}, Countdown{2, true, false},
                                         Countdown{3, true, false}, Countdown{4, true, false},
                                         Countdown{5, true, false}, Countdown{6, true, false},
                                         Countdown{1, false, false}, Countdown{2, false, true}));

// With the hero on the floor where he starts, the camera at rest, no coin
// is even partly behind the HUD's top row of buttons: the player would grab
// coins he cannot see. Coins above the view come into it below the bar as
// the camera follows him up.
class BonusCoinsClearOfTheTopBar : public testing::TestWithParam<int> {};

TEST_P(BonusCoinsClearOfTheTopBar, FromTheStartFloor) {
    const int bonus = GetParam();
    GameManager::Reset();
    GameManager::Level::level = bonus;
    GameManager::Level::isBonus = true;
    GameManager::Level::levelTime = 30;
    test::TestEngine e;
    e->loadSceneNow("Bonus_Level_" + std::to_string(bonus));
    e.frames(120);
    eng::Camera* cam = eng::Camera::main(e.scene());
    ASSERT_NE(cam, nullptr);
    auto* hud = e.scene().FindObjectOfType<game::GameUI>();
    ASSERT_NE(hud, nullptr);
    // The lowest edge of the row along the top, in screen pixels (y up).
    float barBottom = float(cam->pixelHeight());
    for (const char* path : {"Canvas/TopElements/Life1", "Canvas/TopElements/Coins", "Canvas/TopElements/Pause",
                             "Canvas/Controls/Balloon", "Canvas/Controls/Shield", "Canvas/Controls/HiddenBlock"}) {
        eng::Transform* t = hud->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* rt = t->gameObject().GetComponent<eng::RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        barBottom = std::min(barBottom, rt->worldRect().yMin());
    }
    ASSERT_LT(barBottom, float(cam->pixelHeight()));
    auto coins = e.scene().FindObjectsOfType<game::Coin>();
    ASSERT_FALSE(coins.empty());
    const float viewTop = float(cam->pixelHeight());
    for (game::Coin* coin : coins) {
        // The coin sits on a child of the pickup, beside its art.
        auto* sprite = coin->transform().parent()->gameObject().GetComponentInChildren<eng::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        const eng::WorldRect b = sprite->bounds();
        const float top = cam->WorldToScreenPoint({b.xMin, b.yMax, 0}).y;
        const float bottom = cam->WorldToScreenPoint({b.xMin, b.yMin, 0}).y;
        const eng::Vec3 at = coin->transform().position();
        EXPECT_FALSE(bottom < viewTop && top > barBottom)
            << "Bonus_Level_" << bonus << ": the coin at (" << at.x << ", " << at.y << ") is under the top bar";
    }
    GameManager::Reset();
}

INSTANTIATE_TEST_SUITE_P(Shipped, BonusCoinsClearOfTheTopBar, testing::Range(1, 7));

// The layouts' reachability check takes the hero's jump from data/levels/hero_reach.json;
// the hero must jump at least that high and far, or the check passes levels he cannot play.
TEST(LevelReach, TheHeroJumpsAsHighAndFarAsTheCheckAssumes) {
    auto env = readJson(fs::path(TAMBERLO_DATA_DIR) / "levels" / "hero_reach.json");
    struct Jump {
        bool second;
        bool running;
    };
    struct Result {
        float rise = 0, distance = 0;
    };
    // From the first level's start, flat for eight units ahead.
    LevelFile first("Level_1");
    const auto& hero = first.objects["Hero"].front();
    const float startX = float(hero["x"]) / 128, startY = float(first.height) - float(hero["y"]) / 128 + 0.05f;
    // With the keys, as a player and the autopilot jump: run, hold jump 18 frames (and
    // 4 frames later the second jump, held 8).
    auto jump = [&](Jump j) {
        using Src = eng::InputSystem::Source;
        HeroAt h("Level_1", startX, startY);
        auto* input = h.e->system<eng::InputSystem>();
        const eng::Vec3 start = h.at();
        Result out;
        auto hold = [&](int n) {
            input->setSource(Src::Up, true);
            for (int i = 0; i < n; ++i, h.e.frames(1)) out.rise = std::max(out.rise, h.at().y - start.y);
            input->setSource(Src::Up, false);
        };
        input->setSource(Src::Right, j.running);
        hold(18);
        if (j.second) {
            h.e.frames(4);
            hold(8);
        }
        for (int i = 0; i < 120 && !(h.pc->isOnGround && h.at().y - start.y < 0.05f); ++i) {
            h.e.frames(1);
            out.rise = std::max(out.rise, h.at().y - start.y);
        }
        out.distance = h.at().x - start.x;
        return out;
    };
    const Result held = jump({false, true}), twice = jump({true, true});
    SCOPED_TRACE("held jump: rise " + std::to_string(held.rise) + ", distance " + std::to_string(held.distance) +
                 "; double: rise " + std::to_string(twice.rise) + ", distance " + std::to_string(twice.distance));
    EXPECT_GE(held.rise, env["jumpRows"].get<float>());
    // A held jump falls short of a wall one row higher (the check must not be too strict either).
    EXPECT_LT(held.rise, env["jumpRows"].get<float>() + 1);
    EXPECT_GE(twice.rise, env["doubleJumpRows"].get<float>());
    EXPECT_GE(held.distance, env["jumpCols"].get<float>());
    EXPECT_GE(twice.distance, env["doubleJumpCols"].get<float>());
}
