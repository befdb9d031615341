// Level 1 played headless from the start through the door with scripted
// touches on the HUD's buttons; afterwards the files on disk say so.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "HudFixture.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/Key.hpp"
#include "game/ui/level/LevelCompleted.hpp"

using namespace hudtest;

namespace {

// Reference-resolution points of the HUD's move and fire buttons (from the top).
constexpr float kRightX = 370, kRightY = 1080 - 150;
constexpr float kFireX = 1920 - 370, kFireY = 1080 - 150;

nlohmann::json Touch(int frame, const char* what, float x, float y) {
    return {{"frame", frame}, {"pointer", what}, {"x", x}, {"y", y}, {"id", 1}};
}

class PlaythroughTest : public HudTest {
protected:
    void place(const char* prefab, float x, float y) {
        engine.scene().Instantiate(eng::PrefabRef{engine->assets().prefab(prefab)}, eng::Vec3{x, y, 0}, eng::Quat{});
    }
};

}  // namespace

TEST_F(PlaythroughTest, RunToTheDoorWithTheKeyPassesLevelOne) {
    eng::UiSystem::of(*engine)->setScreenSize(std::nullopt);  // the window's own size, as the script expects
    play(1);
    // The first stretch of the level, before the first walker, is set up
    // afresh: the level's own coins, key and door make way for four coins,
    // the key and the door, so the run is short and its stars known.
    for (auto* c : engine.scene().FindObjectsOfType<game::Coin>()) engine.scene().Destroy(&c->transform().parent()->gameObject());
    for (auto* k : engine.scene().FindObjectsOfType<game::Key>()) engine.scene().Destroy(&k->transform().parent()->gameObject());
    for (auto* d : engine.scene().FindObjectsOfType<game::Door>()) engine.scene().Destroy(&d->transform().parent()->gameObject());
    engine.frames(1);
    eng::Vec3 start = player->transform().position();
    // The stretch before the first walker: four coins, the key and the door.
    for (float dx : {1.5f, 2.2f, 2.9f, 3.6f}) place("prefabs/level/Coin.json", start.x + dx, start.y + 0.5f);
    place("prefabs/level/Key.json", start.x + 4.3f, start.y + 0.5f);
    place("prefabs/level/Door.json", start.x + 5.2f, start.y);
    engine.frames(1);
    hud->attempt->totalCoinsOnLevel = int(engine.scene().FindObjectsOfType<game::Coin>().size());
    ASSERT_EQ(hud->attempt->totalCoinsOnLevel, 4);

    int f = int(engine->time().frameCount());
    nlohmann::json script = nlohmann::json::array();
    script.push_back(Touch(f + 2, "down", kRightX, kRightY));
    // Run until the hero stands in the doorway, then let go and press fire.
    int doorFrame = -1;
    engine->system<eng::InputSystem>()->loadScript(script, "playthrough");
    for (int i = 0; i < 600 && doorFrame < 0; ++i) {
        engine.frames(1);
        if (player->isPlayerOnDoor) doorFrame = int(engine->time().frameCount());
    }
    ASSERT_GT(doorFrame, 0) << "the hero reached the door at x " << player->transform().position().x;
    EXPECT_TRUE(player->isKeyCollectd);
    EXPECT_EQ(hud->attempt->coinsCollectedInLevel, 4);
    EXPECT_EQ(hud->buttonShot->sprite.path(), "art/hud/button_open_door.svg");
    script = nlohmann::json::array({Touch(doorFrame + 1, "up", kRightX, kRightY), Touch(doorFrame + 3, "down", kFireX, kFireY),
                                    Touch(doorFrame + 4, "up", kFireX, kFireY)});
    engine->system<eng::InputSystem>()->loadScript(script, "playthrough");
    game::LevelCompleted* dialog = nullptr;
    for (int i = 0; i < 600 && !dialog; ++i) {
        engine.frames(1);
        dialog = engine.scene().FindObjectOfType<game::LevelCompleted>();
    }
    ASSERT_NE(dialog, nullptr) << "the door shows the level-completed dialog";
    seconds(1);
    EXPECT_EQ(dialog->levelTitleText->text, "LEVEL 1");
    EXPECT_EQ(dialog->coinsCollectedText->text, "4");
    EXPECT_EQ(dialog->starsImage->sprite.path(), "art/dialogs/stars_3.svg");

    // What a later process finds on disk.
    GameManager::Reset();
    GameData saved = SaveFileSystem::LoadGameData();
    ASSERT_FALSE(saved.levels.empty());
    EXPECT_EQ(saved.levels[0].level, 1);
    EXPECT_EQ(saved.levels[0].stars, 3);
    EXPECT_EQ(saved.levels[0].numPassed, 1);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 4);
    std::ifstream analytics(engine.dataDir() / "analytics.jsonl");
    std::stringstream text;
    text << analytics.rdbuf();
    EXPECT_NE(text.str().find("\"Level_Passed\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"Time_Spent_On_Level\""), std::string::npos) << text.str();
}
