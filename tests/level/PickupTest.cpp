/*
 * Drives the level's pickups through the real simulation: a test builds a LevelWorld, places
 * prefabs, steps frames, then checks what was raised, what is left in the scene and what the hero
 * or the enemies carry afterwards. The collect events are static members, so a subscription has to
 * live through the frames it counts. The game state is static too and is reset when a world is
 * built, so saved records are filled in after the world exists and before the pickups that read
 * them are placed. Objects that may vanish while frames run are held as eng::Ref.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.hpp"
#include "game/core/ChestDefaultData.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/level/Baloon.hpp"
#include "game/level/Chest.hpp"
#include "game/level/Coin.hpp"
#include "game/level/Freeze.hpp"
#include "game/level/HiddenBlockCollectable.hpp"
#include "game/level/Key.hpp"
#include "game/level/Life.hpp"
#include "game/level/Mushroom.hpp"
#include "game/level/PetXPCollectable.hpp"
#include "game/level/Shield.hpp"
#include "tests/level/LevelWorld.hpp"

using namespace leveltest;

namespace {
// Only the number is filled in; the collectable flags keep their defaults, and the tests below
// count on those meaning "not taken yet".
GameData::Level LevelRecord(int level) {
    GameData::Level r;
    r.level = level;
    return r;
}
}  // namespace

namespace {

// How a pickup leaves the level once taken.
enum class Leaves { Whole, Parked };

// One row of the table below. The event is fetched by calling the function inside the test, and a
// null function selects the listener that takes an amount.
struct PickupCase {
    const char* prefab;
    std::function<eng::Event<>*()> event;  // null for the pet treat (it carries an amount)
    Leaves leaves;
    const char* sound;  // played by the pickup itself (the others' sounds are the HUD's)
};

// The two Parked rows are the pickups whose effect outlasts the touch: they stay alive out of the
// way while their time runs. Row order does not matter, since each row is played in a world of its
// own.
const PickupCase kPickups[] = {
    {"prefabs/level/Coin.json", [] { return &game::Coin::PlayerCollectCoin; }, Leaves::Whole, nullptr},
    {"prefabs/level/Key.json", [] { return &game::Key::PlayerCollectKey; }, Leaves::Whole, nullptr},
    {"prefabs/level/Life.json", [] { return &game::Life::PlayerCollectLife; }, Leaves::Whole, nullptr},
    {"prefabs/level/Chest.json", [] { return &game::Chest::PlayerCollectChest; }, Leaves::Whole, nullptr},
    {"prefabs/level/Baloon.json", [] { return &game::Baloon::PlayerCollectBaloon; }, Leaves::Whole, "powerupCollect"},
    {"prefabs/level/Shield.json", [] { return &game::Shield::PlayerCollectShield; }, Leaves::Whole, "powerupCollect"},
    {"prefabs/level/HiddenBlockCollectable.json", [] { return &game::HiddenBlockCollectable::PlayerCollectHiddenBlock; },
     Leaves::Whole, "powerupCollect"},
    {"prefabs/level/PetXPCollectable.json", nullptr, Leaves::Whole, nullptr},
    {"prefabs/level/Freeze.json", [] { return &game::Freeze::PlayerCollectFreeze; }, Leaves::Parked, nullptr},
    {"prefabs/level/Mushroom.json", [] { return &game::Mushroom::PlayerCollectBadMushrom; }, Leaves::Parked, nullptr},
};

}  // namespace

TEST(Pickups, EachIsTakenOnceByTheHeroAndLeavesAsItShould) {
    for (const auto& c : kPickups) {
        SCOPED_TRACE(c.prefab);
        LevelWorld w;
        w.flatGround();
        w.place("prefabs/core/SoundManager.json", {0, 0});
        w.standingHero({0, 0.01f});
        eng::NullAudioDevice* device = eng::AudioSystem::of(*w.engine)->nullDevice();
        ASSERT_NE(device, nullptr);
        // Drops whatever was recorded while the scene was being set up. The list of clips is
        // compared exactly further down, so one sound left over from here would fail the row.
        device->clearRecords();
        int raised = 0, xp = 0;
        eng::Event<>* ev = c.event ? c.event() : nullptr;
        // The pet treat's event passes an int32_t and so has another type than Event<>; it cannot
        // go through ev and gets its own listener, which also adds up the amounts. Both listeners
        // write to locals by reference, and the subscription is declared after them so that it
        // ends first.
        eng::Subscription listening =
            ev ? ev->Listen([&] { ++raised; })
               : game::PetXPCollectable::PlayerCollectPetXP.Listen([&](int32_t a) { ++raised, xp += a; });

        // Placed right over the standing hero, so the touch comes from the next physics steps and
        // no walking is needed.
        eng::Ref<eng::GameObject> pickup = w.place(c.prefab, {0, 0.5f});
        w.rb().WakeUp();  // a resting body meets nothing new
        w.frames(3);
        EXPECT_EQ(raised, 1);
        if (c.leaves == Leaves::Whole) {
            EXPECT_FALSE(LevelWorld::alive(pickup));
        } else {
            // The position is read through the reference next, so a pickup that is already gone
            // has to stop the test here.
            ASSERT_TRUE(LevelWorld::alive(pickup));
            eng::Vec3 p = pickup->transform.position();
            EXPECT_EQ(p.x, 0);
            EXPECT_EQ(p.y, -50);
        }
        // A null event means the pet treat's row: its one raise must have carried 10, and a second
        // raise would show here as 20.
        if (!ev) {
            EXPECT_EQ(xp, 10);
        }
        std::vector<std::string> played;
        for (const auto& r : device->records()) {
            played.push_back(r.clip);
            EXPECT_FLOAT_EQ(r.volume, 0.5f) << r.clip;
        }
        // Compares order and number as well as names: a row without its own sound must leave the
        // list empty, and "powerupCollect" must be there once, not twice.
        EXPECT_EQ(played, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        // Standing on where it was takes nothing more.
        w.frames(30);
        EXPECT_EQ(raised, 1);
    }
}

// There is no hero in this world, so a raised event or a missing pickup could only be the walker's
// doing.
TEST(Pickups, AnEnemyWalkingThroughTakesNothing) {
    LevelWorld w;
    w.flatGround();
    Counter coins(game::Coin::PlayerCollectCoin);
    Counter shields(game::Shield::PlayerCollectShield);
    eng::Ref<eng::GameObject> coin = w.place("prefabs/level/Coin.json", {1, 0.4f});
    eng::Ref<eng::GameObject> shield = w.place("prefabs/level/Shield.json", {2, 0.4f});
    eng::GameObject* box = w.place("prefabs/enemies/EnemyBase.json", {0, 0.01f});
    auto* walker = box->GetComponentInChildren<game::EnemyBase>();
    w.seconds(2);
    // Without this the zero counts below would prove nothing, as the walker might have stopped or
    // turned before reaching the pickups at x 1 and 2.
    ASSERT_GT(walker->transform().position().x, 2.6f);  // it went through both
    EXPECT_EQ(coins.count, 0);
    EXPECT_EQ(shields.count, 0);
    EXPECT_TRUE(LevelWorld::alive(coin));
    EXPECT_TRUE(LevelWorld::alive(shield));
}

TEST(Pickups, OneOffPickupsRecordedAsTakenAreGoneOnReplayOthersStay) {
    struct Flagged {
        const char* prefab;
        bool GameData::Collectables::*flag;  // null: never removed
    };
    // Only whether a flag is named enters the check, because the records used here have all flags
    // set together. The next test is the one that tells the flags apart.
    const Flagged kCases[] = {
        {"prefabs/level/Chest.json", &GameData::Collectables::chest},
        {"prefabs/level/Baloon.json", &GameData::Collectables::balloon},
        {"prefabs/level/Shield.json", &GameData::Collectables::shield},
        {"prefabs/level/HiddenBlockCollectable.json", &GameData::Collectables::hiddenBlock},
        {"prefabs/level/PetXPCollectable.json", &GameData::Collectables::petXP},
        {"prefabs/level/Coin.json", nullptr},
        {"prefabs/level/Key.json", nullptr},
        {"prefabs/level/Life.json", nullptr},
        {"prefabs/level/Freeze.json", nullptr},
        {"prefabs/level/Mushroom.json", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.prefab);
        // The pass without a record for level 3 shows that a missing record counts as "not taken":
        // even the one-off pickups must stay then.
        for (bool recordExists : {false, true}) {
            LevelWorld w(3);
            GameData::Level record;
            record.level = 3;
            // Every flag set, so only what the pickup's own flag says matters.
            record.collectables = {true, true, true, true, true};
            // Has to come after the world is built, since its constructor resets the game state.
            // Levels 1 and 2 sit at indexes 0 and 1, and the record for the level being played is
            // added behind them only in the second pass.
            GameManager::gameData.levels = {LevelRecord(1), LevelRecord(2)};
            if (recordExists) {
                GameManager::gameData.levels.push_back(record);
            } else {
                // The flag of another level does not count.
                GameManager::gameData.levels[1].collectables = {true, true, true, true, true};
            }

            eng::Ref<eng::GameObject> o = w.place(c.prefab, {5, 2});
            w.frames(1);
            // With a record, Chest gives true and Coin, whose flag is null, gives false; without
            // one both give false. No hero is placed, so nothing else can take the object.
            bool gone = recordExists && c.flag;
            EXPECT_EQ(LevelWorld::alive(o), !gone) << "record " << recordExists;
            if (gone) {
                // The reference may already be empty after the frame, so it is tested before use;
                // an object still being destroyed must at least be inactive.
                EXPECT_FALSE(o && o->activeInHierarchy());  // not even for the first frame's finders
            }
        }
    }
}

// Sets one flag alone, which the table above cannot do: a pickup that looked at a neighbour's flag
// would pass there and fail here.
TEST(Pickups, OnlyTheOwnFlagRemovesAOneOffPickup) {
    LevelWorld w(1);
    GameManager::gameData.levels = {LevelRecord(1)};
    GameManager::gameData.levels[0].collectables.shield = true;
    eng::Ref<eng::GameObject> shield = w.place("prefabs/level/Shield.json", {2, 2});
    eng::Ref<eng::GameObject> balloon = w.place("prefabs/level/Baloon.json", {4, 2});
    eng::Ref<eng::GameObject> chest = w.place("prefabs/level/Chest.json", {6, 2});
    w.frames(1);
    EXPECT_FALSE(LevelWorld::alive(shield));
    EXPECT_TRUE(LevelWorld::alive(balloon));
    EXPECT_TRUE(LevelWorld::alive(chest));
}

TEST(Pickups, ChestTellsTheHeroItsKindAfterTheEventAndIsNotRecorded) {
    LevelWorld w(1);
    w.flatGround();
    w.standingHero({0, 0.01f});
    eng::GameObject* chest = w.place("prefabs/level/Chest.json", {3, 0.01f});
    auto* pickup = chest->GetComponentInChildren<game::Chest>();
    pickup->chestTypeDefData = game::LoadCatalogue<game::ChestDefaultData>(w.engine->assets(), "catalogues/chests.json#2");
    EXPECT_EQ(chest->tag, "Chest");
    // 99 is neither the -1 expected during the event nor the 2 expected after it, so a listener
    // that was never called shows up as a failure.
    int seenDuringEvent = 99;
    // Reads the hero's value from inside the event. Seeing -1 there and 2 afterwards fixes the
    // order: the event is raised first, the kind is handed over second. A listener therefore
    // cannot read the new kind from the hero yet.
    auto listening = game::Chest::PlayerCollectChest.Listen([&] { seenDuringEvent = w.player->collectedChestID; });
    w.pc->RightPressed();
    w.seconds(1);
    listening.reset();
    EXPECT_EQ(seenDuringEvent, -1);
    EXPECT_EQ(w.player->collectedChestID, 2);
    // Nothing saved by the pickup: a failed play leaves the chest for next time.
    ASSERT_NE(GameManager::GetLevelCollectableData(1), nullptr);
    EXPECT_FALSE(GameManager::GetLevelCollectableData(1)->chest);
    // Loads the save again instead of trusting the copy in memory checked above, so a flag written
    // only to the file would be found too.
    GameData onDisk = SaveFileSystem::LoadGameData();
    ASSERT_FALSE(onDisk.levels.empty());
    EXPECT_FALSE(onDisk.levels[0].collectables.chest);
}

TEST(Pickups, LifeAtTwoLivesIsStillTakenAndTheLivesAreTheListenersBusiness) {
    LevelWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    ASSERT_EQ(w.player->numLives, 2);
    Counter lives(game::Life::PlayerCollectLife);
    eng::Ref<eng::GameObject> life = w.place("prefabs/level/Life.json", {0, 0.5f});
    w.rb().WakeUp();
    w.frames(2);
    EXPECT_EQ(lives.count, 1);
    EXPECT_FALSE(LevelWorld::alive(life));
    // Nobody in this world answers the event, so an unchanged 2 shows that the pickup itself does
    // not add the life.
    EXPECT_EQ(w.player->numLives, 2);
}

TEST(Pickups, KeyIsTaggedForTheGuideAndTakenWhenTheHeroRunsIntoIt) {
    LevelWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    Counter keys(game::Key::PlayerCollectKey);
    eng::Ref<eng::GameObject> key = w.place("prefabs/level/Key.json", {3, 0.6f});
    EXPECT_EQ(key->tag, "Key");
    w.frames(1);
    EXPECT_EQ(w.scene().FindWithTag("Key"), key.get());
    w.pc->RightPressed();
    w.seconds(1.5f);
    EXPECT_EQ(keys.count, 1);
    EXPECT_FALSE(LevelWorld::alive(key));
}

// --- freeze -----------------------------------------------------------------

namespace {
struct FreezeWorld : LevelWorld {
    // Gives the component found on the placed object or below it, so gameObject() on the result
    // need not be the prefab's root. The scene owns it.
    game::EnemyBase* walker(eng::Vec2 at) {
        return place("prefabs/enemies/EnemyBase.json", at)->GetComponentInChildren<game::EnemyBase>();
    }
};
}  // namespace

TEST(FreezePickup, FreezesForTheUpgradeTimeThenUnfreezesAndGoes) {
    FreezeWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    w.player->playerData.freezeTimeLevel = 2;  // 6 s in the shipped table
    game::EnemyBase* near = w.walker({8, 0.01f});
    game::EnemyBase* hidden = w.walker({12, 0.01f});
    // Another freeze pickup still waiting in the level, found first by the finders.
    eng::Ref<eng::GameObject> waiting = w.place("prefabs/level/Freeze.json", {-15, 0.5f});
    // Starts 3 units away from the hero so both walkers can be running, and one of them switched
    // off, before the freeze is moved onto him.
    eng::Ref<eng::GameObject> freeze = w.place("prefabs/level/Freeze.json", {-3, 0.5f});
    w.frames(2);
    hidden->gameObject().SetActive(false);  // captured in a bubble meanwhile
    auto* power = freeze->GetComponent<game::Freeze>();
    EXPECT_FALSE(power->isFreezeActive);

    freeze->transform.setPosition({0, 0.5f, 0});
    w.rb().WakeUp();
    w.frames(2);
    EXPECT_TRUE(power->isFreezeActive);
    // The tolerance covers the frames already counted off since the touch: at most 2/60, about
    // 0.033 s.
    EXPECT_NEAR(power->freezeTime, 6, 0.05f);
    EXPECT_TRUE(near->GetComponent<game::Enemy>()->freeze);
    EXPECT_FALSE(hidden->GetComponent<game::Enemy>()->freeze);  // missed by the sweep
    EXPECT_EQ(freeze->transform.position().y, -50);

    w.seconds(2);
    hidden->gameObject().SetActive(true);  // released: it catches up with the running freeze
    // No frame is stepped after SetActive, so the catching up has to happen as the enemy is
    // switched on, not in a later update.
    EXPECT_TRUE(hidden->GetComponent<game::Enemy>()->freeze);

    // Adds up to about 5.83 s since the touch (2 frames, 2 s, 3.8 s), just short of the 6 s; the
    // further 0.4 s below goes past it to about 6.23 s.
    w.seconds(3.8f);
    EXPECT_TRUE(LevelWorld::alive(freeze));
    EXPECT_TRUE(near->GetComponent<game::Enemy>()->freeze);
    w.seconds(0.4f);
    EXPECT_FALSE(LevelWorld::alive(freeze));
    EXPECT_TRUE(LevelWorld::alive(waiting));
    EXPECT_FALSE(near->GetComponent<game::Enemy>()->freeze);
    EXPECT_FALSE(hidden->GetComponent<game::Enemy>()->freeze);
}

// --- bad mushroom -----------------------------------------------------------

TEST(MushroomPickup, SwapsAHeldDirectionAtOnceAndBackWhenTheTimeIsUp) {
    LevelWorld w;
    // The ground reaches far to the left because the hero walks that way for the whole 7 s while
    // right is held.
    w.flatGround(-80, 40);
    w.standingHero({0, 0.01f});
    // A second mushroom elsewhere must not end the effect or vanish with it.
    eng::Ref<eng::GameObject> other = w.place("prefabs/level/Mushroom.json", {15, 0.01f});
    eng::Ref<eng::GameObject> mushroom = w.place("prefabs/level/Mushroom.json", {1.5f, 0.01f});
    w.frames(1);
    w.player->playerData.badMushroomTimeLevel = 1;  // 7 s
    w.pc->RightPressed();
    // Stops on the frame the effect begins, so the times below are counted from its start; after
    // 120 frames without it the assertion fails.
    for (int i = 0; i < 120 && !w.pc->isBadMushroomActive; ++i) w.frames(1);
    ASSERT_TRUE(w.pc->isBadMushroomActive);
    EXPECT_EQ(w.pc->moveInput, -1);
    EXPECT_EQ(mushroom->transform.position().y, -50);
    float x = w.pos().x;
    w.seconds(1);
    EXPECT_LT(w.pos().x, x - 1);  // walking left

    // 1 + 5.8 = 6.8 s is still inside the 7 s, and the next 0.4 s brings it to 7.2 s.
    w.seconds(5.8f);
    EXPECT_TRUE(w.pc->isBadMushroomActive);
    w.seconds(0.4f);
    EXPECT_FALSE(w.pc->isBadMushroomActive);
    // Right was never released, so the held direction must come back by itself, without a new
    // press.
    EXPECT_EQ(w.pc->moveInput, 1);
    EXPECT_FALSE(LevelWorld::alive(mushroom));
    EXPECT_TRUE(LevelWorld::alive(other));
    EXPECT_EQ(other->transform.position().x, 15);
}
