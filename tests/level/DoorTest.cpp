/*
 * Checks what opening the exit door does: stars, the level's record, save files, card sets,
 * analytics, the dialog and the music. DoorWorld sets up a level with coins, a door and a level
 * attempt; tests take coins away, fire the door's animation trigger and let it run to its end,
 * which is when the pass takes place. Results are then read from GameManager's data, from the
 * files on disk and from the recorded analytics events. Earlier progress has to be written after
 * the world is built and before the door opens.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/core/SoundManager.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Door.hpp"
#include "game/level/LevelAttempt.hpp"
#include "support/TestEngine.hpp"
#include "tests/level/LevelWorld.hpp"

using namespace leveltest;

namespace {

// Sets only these five fields; the others, such as the collectables, keep their defaults.
// Record(3) is thus a level that has a record but was never played.
GameData::Level Record(int level, int stars = 0, int played = 0, int passed = 0, float time = 0) {
    GameData::Level r;
    r.level = level;
    r.stars = stars;
    r.numPlayed = played;
    r.numPassed = passed;
    r.totalTimePlayed = time;
    return r;
}

// A level with `coins` coins, the exit door and a plain level attempt.
struct DoorWorld : LevelWorld {
    std::vector<eng::Ref<eng::GameObject>> coins;
    eng::GameObject* doorRoot = nullptr;
    game::Door* door = nullptr;
    game::LevelAttempt* attempt = nullptr;

    explicit DoorWorld(int level, int coinCount = 10) : LevelWorld(level) {
        // The coins are placed before the attempt exists, so that it finds them when it counts
        // totalCoinsOnLevel. Adding coins after this constructor could leave that total too low.
        for (int i = 0; i < coinCount; ++i) coins.push_back(place("prefabs/level/Coin.json", {20.0f + float(i), 3}));
        doorRoot = place("prefabs/level/Door.json", {40, 0});
        door = doorRoot->GetComponentInChildren<game::Door>();
        attempt = scene().CreateObject("HUD")->AddComponent<game::LevelAttempt>();
        frames(1);
    }
    void collectCoins(int n) {
        // A coin that hangs under a parent is removed together with that parent. The index is not
        // checked, so n must not exceed the number of coins placed. The frame afterwards lets the
        // destruction take effect.
        for (int i = 0; i < n; ++i) scene().Destroy(coins[size_t(i)]->transform.parent()
                                                        ? &coins[size_t(i)]->transform.parent()->gameObject()
                                                        : coins[size_t(i)].get());
        frames(1);
    }
    // The opening as the hero's controller starts it; the animation runs to its end.
    void openDoor() {
        scene().FindWithTag("Door")->GetComponent<eng::Animator>()->SetTrigger("openDoor");
        seconds(1);
    }
    // Returns null when the level has no record. The pointer leads into the levels vector, so
    // fetch it after the door has opened: a new record can move the others.
    const GameData::Level* record(int level) const {
        for (const auto& l : GameManager::gameData.levels)
            if (l.level == level) return &l;
        return nullptr;
    }
};

}  // namespace

TEST(DoorStars, ShareOfTheLevelsCoinsCollected) {
    struct Case {
        int total, collected, stars;
    };
    // The steps lie between 0.4 and 0.5 and between 0.7 and 0.8: 4 of 10 gives one star, 5 and 7
    // give two, 8 gives three. One star is the least a pass earns, also with no coin collected or
    // no coin in the level at all.
    const Case kCases[] = {{10, 4, 1}, {10, 5, 2}, {10, 7, 2}, {10, 8, 3}, {10, 10, 3}, {0, 0, 1}, {3, 0, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.collected << " of " << c.total);
        DoorWorld w(4, c.total);
        ASSERT_EQ(w.attempt->totalCoinsOnLevel, c.total);
        w.collectCoins(c.collected);
        w.openDoor();
        EXPECT_EQ(w.door->starsEarned, c.stars);
        ASSERT_NE(w.record(4), nullptr);
        EXPECT_EQ(w.record(4)->stars, c.stars);
    }
}

TEST(DoorPass, FirstPassUpdatesTheExistingLevelOneRecordAndSavesBothFiles) {
    DoorWorld w(1);
    ASSERT_EQ(GameManager::gameData.levels.size(), 1u);  // the fresh game data file's record
    // The wallet is changed on the attempt only; finding 57 on disk further down shows that the
    // pass saved it.
    w.attempt->playerData.coins = 57;
    w.attempt->playerData.numPowerUpShield = 2;
    w.collectCoins(8);
    w.seconds(2);
    w.openDoor();

    ASSERT_EQ(GameManager::gameData.levels.size(), 1u);
    const GameData::Level& r = GameManager::gameData.levels[0];
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.numPlayed, 1);
    EXPECT_EQ(r.numPassed, 1);
    EXPECT_EQ(r.numFailed, 0);
    // The two-second wait plus the opening of at most a second comes to about 3 seconds, which the
    // bounds of 2 and 3.5 enclose.
    EXPECT_GT(r.totalTimePlayed, 2);
    EXPECT_LT(r.totalTimePlayed, 3.5f);

    // What a new process would read.
    EXPECT_EQ(SaveFileSystem::LoadGameData(), GameManager::gameData);
    PlayerData wallet = SaveFileSystem::LoadPlayerData();
    EXPECT_EQ(wallet.coins, 57);
    EXPECT_EQ(wallet.numPowerUpShield, 2);
}

TEST(DoorPass, ReplayKeepsTheBestStarsAndCountsThePlay) {
    DoorWorld w(2);
    // Level 2 starts with 3 stars, 3 plays, 1 pass and 100 seconds. Four of ten coins earn one
    // star now, so the stars stay at 3 while plays go to 4 and passes to 2.
    GameManager::gameData.levels = {Record(1, 2, 1, 1, 30), Record(2, 3, 3, 1, 100)};
    w.collectCoins(4);
    w.openDoor();
    const GameData::Level* r = w.record(2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(GameManager::gameData.levels.size(), 2u);
    EXPECT_EQ(w.door->starsEarned, 1);
    EXPECT_EQ(r->stars, 3);
    EXPECT_EQ(r->numPlayed, 4);
    EXPECT_EQ(r->numPassed, 2);
    EXPECT_GT(r->totalTimePlayed, 100);
    EXPECT_EQ(GameManager::gameData.levels[0], Record(1, 2, 1, 1, 30));  // other levels untouched
}

TEST(DoorPass, ANewLevelGetsItsRecordAndTheAnalyticsOfThePass) {
    DoorWorld w(2);
    w.collectCoins(5);
    w.openDoor();
    // Level 1's record comes with the fresh game data, so the new one is appended at index 1.
    ASSERT_EQ(GameManager::gameData.levels.size(), 2u);
    const GameData::Level& r = GameManager::gameData.levels[1];
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.stars, 2);
    EXPECT_EQ(r.numPlayed, 1);
    EXPECT_EQ(r.numPassed, 1);
    EXPECT_EQ(r.collectables, GameData::Collectables{});

    ASSERT_EQ(w.analytics->events.size(), 2u);
    EXPECT_EQ(w.analytics->events[0].name, "Level_Passed");
    EXPECT_EQ(w.analytics->events[1].name, "Time_Spent_On_Level");
    // The first parameter is the level number. std::get also pins the type: a value stored as
    // anything but int64_t would throw.
    EXPECT_EQ(std::get<int64_t>(w.analytics->events[0].parameters[0].value), 2);
    EXPECT_EQ(std::get<int64_t>(w.analytics->events[0].parameters[1].value), 1);
}

TEST(DoorPass, TheLastLevelLogsAllLevelsCompletedAfterThePassEveryTime) {
    // The last level of data/ is the last, whether the map lists more or was never shown.
    const int last = test::LastShippedLevel();
    ASSERT_GT(last, 0);
    for (int pass = 0; pass < 3; ++pass) {
        DoorWorld w(last);
        // The total is last in the first round, last + 7 in the second and 0 in the third. The
        // event must come in all three, so it cannot depend on this number.
        GameManager::totalNormalLevels = pass == 2 ? 0 : last + 7 * pass;
        GameManager::gameData.levels.clear();
        for (int level = 1; level < last; ++level) GameManager::gameData.levels.push_back(Record(level, 1, 1, 1));
        // The second round already has a record of the last level, which makes it a replay; the
        // event is expected there too.
        if (pass == 1) GameManager::gameData.levels.push_back(Record(last, 1, 1, 1));
        w.openDoor();
        ASSERT_EQ(w.analytics->events.size(), 3u);
        EXPECT_EQ(w.analytics->events[2].name, "All_Levels_Completed");
    }
}

TEST(DoorPass, TheChestTakenInThisPlayIsRecordedBeforeThePass) {
    DoorWorld w(5);
    // Levels 1 to 4 exist already, so the record of level 5 lands at index 4, where the saved file
    // is checked below.
    GameManager::gameData.levels = {Record(1), Record(2), Record(3), Record(4)};
    w.attempt->isChestCollectd = true;
    w.openDoor();
    const GameData::Level* r = w.record(5);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->collectables.chest);
    EXPECT_EQ(GameManager::gameData.levels.size(), 5u);  // one record, not a second from the pass
    // Writing the chest into the record must not count as a play of its own; the one play comes
    // from the pass.
    EXPECT_EQ(r->numPlayed, 1);
    EXPECT_EQ(r->numPassed, 1);
    GameData onDisk = SaveFileSystem::LoadGameData();
    ASSERT_EQ(onDisk.levels.size(), 5u);
    EXPECT_TRUE(onDisk.levels[4].collectables.chest);
}

TEST(DoorPass, EnemiesFreezeWhenTheDoorOpens) {
    DoorWorld w(1);
    w.flatGround();
    auto* walker = w.place("prefabs/enemies/EnemyBase.json", {5, 0.01f})->GetComponentInChildren<game::Enemy>();
    w.frames(2);
    ASSERT_FALSE(walker->freeze);
    w.openDoor();
    EXPECT_TRUE(walker->freeze);
}

TEST(DoorPass, ALevelNumberBelowOneSavesAndLogsNothingButStillOpensItsSets) {
    DoorWorld w(0);
    // A full copy, so the comparison after the opening covers every level record and not just
    // level 0.
    GameData before = GameManager::gameData;
    // The door gets the real catalogue, so the empty result below comes from no set matching level
    // 0 and not from missing set data.
    w.door->allSetsDefData = game::LoadCatalogue<game::AllSetsDefaultData>(w.engine->assets(), "catalogues/sets.json");
    w.openDoor();
    EXPECT_EQ(GameManager::gameData, before);
    EXPECT_TRUE(w.analytics->events.empty());
    EXPECT_TRUE(SaveFileSystem::LoadSetData().sets.empty());  // no set opens on level 0 in the shipped catalogue
}

TEST(DoorSets, SetsOpenOnTheirLevelOnceAndKeepTheirCards) {
    {
        DoorWorld w(2);
        w.openDoor();
        SetsData sets = SaveFileSystem::LoadSetData();
        ASSERT_EQ(sets.sets.size(), 1u);
        EXPECT_EQ(sets.sets[0], (SetsData::SetData{1, 0, false}));
    }
    {
        // Replaying level 2 after cards were collected in set 1.
        DoorWorld w(2);
        // Loads the saved sets, swaps only the list and writes them back before the door opens.
        // The five cards must survive: a set that is already there is neither added again nor
        // reset.
        SetsData sets = SaveFileSystem::LoadSetData();
        sets.sets = {SetsData::SetData{1, 5, false}};
        SaveFileSystem::SaveSetsData(sets);
        w.openDoor();
        sets = SaveFileSystem::LoadSetData();
        ASSERT_EQ(sets.sets.size(), 1u);
        EXPECT_EQ(sets.sets[0].totalColectedCards, 5);
    }
    {
        // A level no set opens on.
        DoorWorld w(3);
        w.openDoor();
        // The blocks above saved set 1, so an empty list here also relies on each world starting
        // with fresh save data.
        EXPECT_TRUE(SaveFileSystem::LoadSetData().sets.empty());
    }
    {
        // Level 7 adds set 2 after what is there.
        DoorWorld w(7);
        SaveFileSystem::SaveSetsData(SetsData{{SetsData::SetData{1, 3, true}}});
        w.openDoor();
        SetsData sets = SaveFileSystem::LoadSetData();
        ASSERT_EQ(sets.sets.size(), 2u);
        EXPECT_EQ(sets.sets[0], (SetsData::SetData{1, 3, true}));
        EXPECT_EQ(sets.sets[1], (SetsData::SetData{2, 0, false}));
    }
}

TEST(DoorOpening, EndShowsTheDialogUnderTheTopmostAncestorAndStopsTheMusic) {
    DoorWorld w(1);
    eng::GameObject* level = w.scene().CreateObject("Level");
    // Puts an ancestor above the door's own root, so the test can tell the topmost object from the
    // nearest parent.
    w.doorRoot->transform.SetParent(&level->transform);
    w.door->levelCompletedDialogPrifab = w.prefab("prefabs/level/Life.json");  // any template stands in
    eng::GameObject* sound = w.place("prefabs/core/SoundManager.json", {0, 0});
    w.frames(1);
    ASSERT_TRUE(SoundManager::instance);
    SoundManager::instance->audioSource->Play();
    ASSERT_TRUE(SoundManager::instance->audioSource->isPlaying());

    w.openDoor();
    int dialogs = 0;
    // Looks only at direct children of the level; a dialog hung below the door would not be
    // counted. The instance is recognised by its template's name.
    for (auto* child : level->transform.children()) dialogs += child->gameObject().name == "Life";
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(SoundManager::instance->audioSource->isPlaying());
    // The door stays open and the pass happened once.
    EXPECT_EQ(w.door->anim->GetCurrentAnimatorStateInfo().name, "Open");
    EXPECT_EQ(w.record(1)->numPassed, 1);
    w.scene().Destroy(sound);
    w.frames(1);
}

TEST(DoorOpening, WithoutTheEffectsSwitchTheMusicIsLeftAlone) {
    DoorWorld w(1);
    eng::GameObject* sound = w.place("prefabs/core/SoundManager.json", {0, 0});
    w.frames(1);
    SoundManager::instance->audioSource->Play();
    // Cleared after Play, so the source is still running when the door opens. With the flag left
    // alone the opening stops it, as the test above shows.
    GameManager::Audio::isMusicOn = false;
    w.openDoor();
    EXPECT_TRUE(SoundManager::instance->audioSource->isPlaying());
    w.scene().Destroy(sound);
    w.frames(1);
}

TEST(DoorDoorway, TheHeroEnteringAndLeavingIsToldOnceEach) {
    LevelWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    // Both counters exist before the door is placed, so an event raised early would be counted as
    // well.
    Counter enters(game::Door::PlayerEnterDoor);
    Counter exits(game::Door::PlayerExitDoor);
    w.place("prefabs/level/Door.json", {4, 0});
    w.place("prefabs/enemies/EnemyBase.json", {6, 0.01f});  // enemies are ignored
    w.pc->RightPressed();
    w.seconds(0.6f);
    w.pc->RightRelease();
    w.seconds(0.5f);
    EXPECT_EQ(enters.count, 1);
    EXPECT_EQ(exits.count, 0);
    EXPECT_NEAR(w.pos().x, 4, 1);
    // He walks on out of the far side: one exit is added and the count of enters must not move.
    w.pc->RightPressed();
    w.seconds(1);
    EXPECT_EQ(enters.count, 1);
    EXPECT_EQ(exits.count, 1);
}

TEST(DoorOpening, TheHeroWithTheKeyOpensItWithTheFireButton) {
    DoorWorld w(2);
    w.flatGround(0, 60);
    w.standingHero({40, 0.01f});
    // Both flags are set by hand here; in play they follow from the key and door events. With both
    // set, the fire button opens the door.
    w.player->isPlayerOnDoor = true;
    w.player->isKeyCollectd = true;
    w.pc->FireBubblePressed();
    w.seconds(1);
    ASSERT_NE(w.record(2), nullptr);
    EXPECT_EQ(w.record(2)->numPassed, 1);
}
