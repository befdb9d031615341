// From the level map on a fresh data directory: level 1 lost on purpose, the
// extra life declined, the failure recorded; the replay passed; back on the
// map level 2 is the next level.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Selectable.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "engine/platform/Ads.hpp"
#include "game/level/Door.hpp"
#include "game/level/FallZone.hpp"
#include "game/services/AdsManager.hpp"
#include "game/ui/level/ExtraLifeDialog.hpp"
#include "game/ui/level/GameUI.hpp"
#include "game/ui/level/LevelCompleted.hpp"
#include "game/ui/level/LevelFailed.hpp"
#include "game/ui/meta/LevelUI.hpp"
#include "support/TestEngine.hpp"

namespace fs = std::filesystem;

namespace {

// The shipped data, with a Level_2 (a copy of Level_1) where none ships yet, so
// the map has a second level to open.
struct TwoLevels {
    test::TempDir dir;
    TwoLevels() {
        fs::path data = TAMBERLO_DATA_DIR;
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename() != "levels") fs::create_symlink(e.path(), dir.path() / e.path().filename());
        fs::create_directory(dir.path() / "levels");
        for (const auto& e : fs::directory_iterator(data / "levels"))
            fs::create_symlink(e.path(), dir.path() / "levels" / e.path().filename());
        if (!fs::exists(dir.path() / "levels/Level_2.tmj"))
            fs::copy_file(data / "levels/Level_1.tmj", dir.path() / "levels/Level_2.tmj");
    }
};

template <class T>
T* WaitFor(test::TestEngine& e, double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (T* t = e.scene().FindObjectOfType<T>()) return t;
        e.frames(1);
    }
    return e.scene().FindObjectOfType<T>();
}

LevelUI* MapButton(test::TestEngine& e, int level) {
    for (auto* b : e.scene().FindObjectsOfType<LevelUI>())
        if (b->level == level) return b;
    return nullptr;
}

void ShowTheMap(test::TestEngine& e) {
    e->loadSceneNow("DashboardScene");
    e.frames(30);
}

// Clicks the map's button of `level`; false when the map has none.
bool PlayFromTheMap(test::TestEngine& e, int level) {
    LevelUI* button = MapButton(e, level);
    if (!button) return false;
    button->OnLevelClick();
    e.frames(2);
    return true;
}

// The hero loses both his lives a second into the level; returns the extra
// life offer that follows, or null.
game::ExtraLifeDialog* LoseBothLives(test::TestEngine& e) {
    game::GameUI* hud = WaitFor<game::GameUI>(e, 1);
    if (!hud) return nullptr;
    e.frames(60);
    game::FallZone::PlayerLostLife.Raise();
    e.frames(30);
    game::FallZone::PlayerLostLife.Raise();
    return WaitFor<game::ExtraLifeDialog>(e, 5);
}

}  // namespace

TEST(EndToEnd, FailThenPassLevelOneFromTheMap) {
    GameManager::Reset();
    TwoLevels data;
    test::TestEngine e(data.dir.path());
    ShowTheMap(e);
    ASSERT_TRUE(MapButton(e, 1));
    EXPECT_EQ(MapButton(e, 1)->state, LevelUI::State::Next);
    ASSERT_TRUE(PlayFromTheMap(e, 1));
    ASSERT_EQ(e.scene().name(), "Level_1");
    EXPECT_EQ(GameManager::Level::level, 1);

    // Both lives lost on purpose, the offer declined with its close button.
    game::ExtraLifeDialog* offer = LoseBothLives(e);
    ASSERT_TRUE(offer);
    e.frames(int(3.2 * 60));
    ASSERT_TRUE(offer->closeButton && offer->closeButton->activeSelf());
    offer->OnCloseClick();
    game::LevelFailed* failed = WaitFor<game::LevelFailed>(e, 2);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->nextButton->gameObject().activeSelf());
    GameData onDisk = SaveFileSystem::LoadGameData();
    ASSERT_GE(onDisk.levels.size(), 1u);
    EXPECT_EQ(onDisk.levels[0].numPlayed, 1);
    EXPECT_EQ(onDisk.levels[0].numFailed, 1);
    EXPECT_EQ(onDisk.levels[0].stars, 0);
    EXPECT_GT(onDisk.levels[0].totalTimePlayed, 4.0f);

    // Replay, and pass through the exit door.
    failed->OnReplyClick();
    e.frames(2);
    ASSERT_EQ(e.scene().name(), "Level_1");
    ASSERT_TRUE(WaitFor<game::GameUI>(e, 1));
    e.frames(60);
    game::Door* door = e.scene().FindObjectOfType<game::Door>();
    if (!door) {
        e.scene().Instantiate(eng::PrefabRef{e->assets().prefab("prefabs/level/Door.json")}, eng::Vec3{3, 2, 0}, eng::Quat{});
        e.frames(1);
        door = e.scene().FindObjectOfType<game::Door>();
    }
    ASSERT_TRUE(door);
    door->OnOpenDoorAnimationStart();
    door->OnOpenDoorAnimationEnd();
    game::LevelCompleted* completed = WaitFor<game::LevelCompleted>(e, 2);
    ASSERT_TRUE(completed);
    EXPECT_GT(GameManager::gameData.levels[0].stars, 0);
    EXPECT_EQ(GameManager::gameData.levels[0].numPlayed, 2);
    EXPECT_EQ(GameManager::gameData.levels[0].numFailed, 1);
    completed->OnHomeClick();
    e.frames(30);
    ASSERT_EQ(e.scene().name(), "DashboardScene");
    ASSERT_TRUE(MapButton(e, 1));
    EXPECT_EQ(MapButton(e, 1)->state, LevelUI::State::Passed);
    ASSERT_TRUE(MapButton(e, 2));
    EXPECT_EQ(MapButton(e, 2)->state, LevelUI::State::Next);
}

// The offer after a death can show its rewarded advert, in a level reached
// from the map as in one started directly by its name.
TEST(EndToEnd, TheExtraLifeAdvertIsReadyWhenTheOfferShows) {
    for (bool fromTheMap : {true, false}) {
        SCOPED_TRACE(fromTheMap ? "from the map" : "started directly");
        GameManager::Reset();
        test::TestEngine e;
        if (fromTheMap) {
            ShowTheMap(e);
            ASSERT_TRUE(PlayFromTheMap(e, 1));
        } else {
            e->loadSceneNow("Level_1");
        }
        ASSERT_EQ(e.scene().name(), "Level_1");
        game::ExtraLifeDialog* offer = LoseBothLives(e);
        ASSERT_TRUE(offer);
        ASSERT_TRUE(AdsManager::instance);
        ASSERT_TRUE(AdsManager::instance->rewardedAd);
        offer->OnWatchVideoAdClick();
        EXPECT_TRUE(offer->isAdvertShowing());
    }
}
