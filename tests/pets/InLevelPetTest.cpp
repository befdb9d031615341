// The selected pet in a level: placed beside the hero while awake, one XP per
// whole second of clock time present, banked only when the level-completed or
// level-failed dialog opens; the HUD's pet panel switches and feeds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/pets/Pet.hpp"
#include "game/pets/PetAwakeController.hpp"
#include "game/pets/PetGameUI.hpp"
#include "game/player/Player.hpp"
#include "game/ui/level/GameUI.hpp"
#include "game/ui/level/LevelFailed.hpp"
#include "game/ui/level/PauseDialog.hpp"
#include "game/ui/level/ToastMessage.hpp"
#include "support/TestEngine.hpp"

using eng::DateTime;

namespace {

// The members are public because the leave functions in one test reach them through an
// InLevelPet&, which protected access from a derived test class would not allow.
class InLevelPet : public testing::Test {
public:
    test::TestEngine engine;
    game::PetAwakeController* pets = nullptr;
    game::PetGameUI* panel = nullptr;
    game::GameUI* hud = nullptr;

    void SetUp() override {
        GameManager::Reset();
        // Must come before the first save, so that record() writes into this engine's own data
        // directory.
        SaveFileSystem::SetDataPath(engine.dataDir());
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        eng::UiSystem::of(*engine)->setScreenSize(eng::Vec2{1920, 1080});
        // A zero offset and a fixed time make the meal dates independent of the machine's clock
        // and time zone.
        engine->clock().setLocalOffset(0);
        engine->clock().setLocalNow(*eng::Clock::parseIso8601Local("2026-12-20T10:00:00"));
    }
    void TearDown() override { GameManager::Reset(); }

    DateTime now() { return DateTime::Now(engine->clock()); }
    // Biscuit hatched and selected with `awakeSeconds` of its period left
    // (0: asleep); `change` adjusts the record further.
    void record(double awakeSeconds, const std::function<void(PetsData&)>& change = {}) {
        PetsData d = SaveFileSystem::DefaultPetsData();
        d.pet[0].hatched = true;
        d.selectedPetId = 0;
        d.timeDateLastFree = now().AddHours(-1);
        // Starting from 7 and not 0 lets the tests tell adding to the pool from overwriting it.
        d.totalUnusedXP = 7;
        if (awakeSeconds > 0) {
            // The meal lasts ten minutes and is moved back to leave the wanted rest: for 20 s it
            // was eaten 580 s ago and runs out 20 s from now.
            d.pet[0].lastMealsDuratioMin = 10;
            d.pet[0].lastMealDateTime = now().AddSeconds(awakeSeconds - 600);
        }
        if (change) change(d);
        SaveFileSystem::SavePetsData(d);
    }
    // Call record() first, as the level's pet is set up from the saved data. The three pointers
    // belong to the loaded scene and are looked up anew on each call, so a test can play several
    // times.
    void play(const char* level = "Level_1") {
        GameManager::EnsureInitialized();
        GameManager::Level::level = 1;
        engine->loadSceneNow(level);
        engine.frames(1);
        pets = engine.scene().FindObjectOfType<game::PetAwakeController>();
        panel = engine.scene().FindObjectOfType<game::PetGameUI>();
        hud = engine.scene().FindObjectOfType<game::GameUI>();
        ASSERT_TRUE(pets && panel && hud);
    }
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
    // Null while no pet is out, which the tests use as the sign that it is asleep.
    eng::GameObject* figure() { return pets->currentPetPrifab.get(); }
    eng::Vec3 hero() { return game::Player::Instance->transform().position(); }
    // Opening this dialog is what banks the XP, so it comes at the end of a level. The result is
    // the number shown to the player, or -1 without the component or its text, which is below the
    // lower bounds the tests set.
    int failLevel() {
        auto* dialog = engine.scene().Instantiate(eng::PrefabRef{engine->assets().prefab("prefabs/ui/level/LevelFailedDialog.json")});
        engine.frames(2);
        auto* failed = dialog->GetComponent<game::LevelFailed>();
        EXPECT_TRUE(failed);
        return failed && failed->petXPCollected ? std::stoi(failed->petXPCollected->text) : -1;
    }
    // Reads the saved record, not the controller, so XP that is counted but not yet banked does
    // not appear.
    int pool() { return SaveFileSystem::LoadPetData().totalUnusedXP; }
};

}  // namespace

TEST_F(InLevelPet, AnAwakePetFollowsTheHeroEarnsItsSecondsAndLeavesWhenItsTimeIsUp) {
    record(20);
    play();
    ASSERT_TRUE(figure());
    EXPECT_EQ(figure()->transform.parent(), &pets->transform());
    // It appears up and to the left of the hero and flies over his head.
    eng::Vec3 at = figure()->transform.position(), h = hero();
    // The tolerance allows for the pet already moving during the frame that play() runs.
    EXPECT_NEAR(at.x, h.x - 5, 0.3);
    EXPECT_NEAR(at.y, h.y + 5, 0.3);
    seconds(3);
    at = figure()->transform.position();
    h = hero();
    EXPECT_NEAR(at.x, h.x, 0.15);
    EXPECT_NEAR(at.y, h.y + game::Pet::kAboveHero, 0.15);
    EXPECT_EQ(at.z, 0);

    // 22 s have now passed, more than the 20 s the pet had left.
    seconds(19);
    EXPECT_FALSE(figure());
    EXPECT_FALSE(pets->isPetActive);
    int xp = failLevel();
    // The awake test rounds the time since the meal up, and fractions of a
    // second are dropped when counting is banked.
    EXPECT_GE(xp, 18);
    EXPECT_LE(xp, 20);
    EXPECT_EQ(pool(), 7 + xp);
}

TEST_F(InLevelPet, PausedTimeEarnsNothingAndAPetThatFellAsleepMeanwhileStaysAway) {
    record(60);
    play();
    seconds(5);
    hud->OnPauseClick();
    engine.frames(2);
    auto* pause = engine.scene().FindObjectOfType<game::PauseDialog>();
    ASSERT_TRUE(pause);
    // Moves the clock without running frames. The pet had about 55 s left, so its period ends
    // during the pause, but the figure is not taken away until the game resumes.
    engine->clock().advance(600);  // ten minutes away from the game
    seconds(1);
    EXPECT_TRUE(figure()) << "the figure stays while the dialog is open";
    pause->OnResumeClick();
    seconds(1);
    EXPECT_FALSE(figure());
    int xp = failLevel();
    // Just the 5 s before the pause count, less a fraction that may be dropped. Counting the time
    // away would give far more.
    EXPECT_GE(xp, 4);
    EXPECT_LE(xp, 5);
    EXPECT_EQ(pool(), 7 + xp);
}

TEST_F(InLevelPet, ResumingWhileStillAwakeCountsOnWithoutThePause) {
    record(120);
    play();
    seconds(4);
    hud->OnPauseClick();
    engine.frames(2);
    auto* pause = engine.scene().FindObjectOfType<game::PauseDialog>();
    ASSERT_TRUE(pause);
    seconds(10);
    // Taken before resuming: a pet that entered anew would start 5 units left of the hero and 5
    // above him, well beyond the 0.2 allowed below.
    eng::Vec3 before = figure()->transform.position();
    pause->OnResumeClick();
    engine.frames(1);
    ASSERT_TRUE(figure());
    EXPECT_LT(eng::Vec3::Distance(figure()->transform.position(), before), 0.2f) << "the pet stays where it flew";
    seconds(3);
    int xp = failLevel();
    // 4 s before the pause and 3 s after it make 7, and dropped fractions may cost one. With the
    // paused 10 s it would be about 17.
    EXPECT_GE(xp, 6);
    EXPECT_LE(xp, 7);
}

TEST_F(InLevelPet, LeavingWithoutAResultDialogBanksNothing) {
    // Each way out runs after 4 s of play, so there is XP to lose, and the saved pool must still
    // be 7.
    struct Case {
        const char* what;
        std::function<void(InLevelPet&)> leave;
    } cases[] = {
        {"home from the pause dialog",
         [](InLevelPet& t) {
             t.hud->OnPauseClick();
             t.engine.frames(2);
             t.engine.scene().FindObjectOfType<game::PauseDialog>()->OnHomeClick();
             t.engine.frames(3);
         }},
        {"replay from the pause dialog",
         [](InLevelPet& t) {
             t.hud->OnPauseClick();
             t.engine.frames(2);
             t.engine.scene().FindObjectOfType<game::PauseDialog>()->OnReplyClick();
             t.engine.frames(3);
         }},
        {"bonus level passed",
         [](InLevelPet& t) {
             t.engine.scene().Instantiate(eng::PrefabRef{t.engine->assets().prefab("prefabs/ui/level/BonusPassedDialog.json")});
             t.engine.frames(3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the whole record again, so each case starts with a pool of 7 whatever the one
        // before did.
        record(60);
        play();
        seconds(4);
        // Leaving may replace the scene and with it the objects behind pets, panel and hud, so
        // just the saved data is read afterwards.
        c.leave(*this);
        EXPECT_EQ(pool(), 7);
    }
}

TEST_F(InLevelPet, TheResultDialogBanksOnceAndKeepsWhatOthersSavedMeanwhile) {
    record(60);
    play();
    seconds(3);
    // A purchase saved by another screen during the level.
    PetsData bought = SaveFileSystem::LoadPetData();
    // Banking has to add to the record as it is on disk now. Writing back a copy loaded when the
    // level began would lose these five meals.
    bought.totalFullMeals = 5;
    SaveFileSystem::SavePetsData(bought);
    pets->SavePetXP();
    int first = pets->petXpOnLevel;
    EXPECT_GE(first, 2);
    // Called again at once and once more after 2 s. The pool must stay at 7 + first, so the first
    // call both banks the XP and ends the counting.
    pets->SavePetXP();
    seconds(2);
    pets->SavePetXP();
    PetsData saved = SaveFileSystem::LoadPetData();
    EXPECT_EQ(saved.totalUnusedXP, 7 + first) << "banked once, nothing counted after the level ended";
    EXPECT_EQ(saved.totalFullMeals, 5);
}

TEST_F(InLevelPet, SwitchingPetsBanksTheFirstAndCountsTheSecond) {
    // The second pet was fed just now and has its full ten minutes, so it is awake when it is
    // switched in.
    record(60, [&](PetsData& d) {
        d.pet[1].hatched = true;
        d.pet[1].lastMealsDuratioMin = 10;
        d.pet[1].lastMealDateTime = now();
    });
    play();
    seconds(3);
    ASSERT_TRUE(figure());
    EXPECT_EQ(figure()->name, "Biscuit");
    panel->OnNextPetClick();
    engine.frames(1);
    ASSERT_TRUE(figure());
    EXPECT_EQ(figure()->name, "Hoot");
    EXPECT_EQ(SaveFileSystem::LoadPetData().selectedPetId, 1);
    // The total is kept for the level and not per pet: the first pet's seconds are in it before
    // the second has earned any.
    EXPECT_GE(pets->petXpOnLevel, 2);
    seconds(4);
    int xp = failLevel();
    // 3 s with the first pet and 4 s with the second make 7, and the fractions dropped at the
    // switch and at the end may cost one.
    EXPECT_GE(xp, 6);
    EXPECT_LE(xp, 7);
}

TEST_F(InLevelPet, FeedingASleepingPetBringsItInAtOnce) {
    // An awake time of 0 leaves the pet without a running meal, and the default DateTime makes the
    // free meal due at once.
    record(0, [](PetsData& d) { d.timeDateLastFree = DateTime(); });
    play();
    EXPECT_FALSE(figure());
    panel->OnPetsButtonClick();
    engine.frames(1);
    EXPECT_TRUE(panel->isPetsInfoVisible);
    panel->OnFreeMealClick();
    engine.frames(1);
    ASSERT_TRUE(figure());
    eng::Vec3 at = figure()->transform.position(), h = hero();
    EXPECT_NEAR(at.x, h.x - 5, 0.3);
    EXPECT_NEAR(at.y, h.y + 5, 0.3);
    PetsData saved = SaveFileSystem::LoadPetData();
    // The free meal sets a period of 15 minutes, and the figure enters from the same place as at
    // the start of a level.
    EXPECT_EQ(saved.pet[0].lastMealsDuratioMin, 15);
    EXPECT_FALSE(panel->freeMealButton->interactable);
    // Calling the handler directly goes past the disabled button, so the handler itself must
    // refuse. Comparing whole records shows that neither the meal nor its time was changed.
    panel->OnFreeMealClick();  // not due again
    EXPECT_EQ(SaveFileSystem::LoadPetData(), saved);
    // Moving closes the panel.
    panel->HidePetsUI();
    EXPECT_FALSE(panel->isPetsInfoVisible);
}

TEST_F(InLevelPet, AFullMealOnAnAwakePetKeepsItLonger) {
    // 5 s are left and 8 s are played below, so without the meal the figure would be gone. The
    // single full meal must be used up as well.
    record(5, [](PetsData& d) { d.totalFullMeals = 1; });
    play();
    ASSERT_TRUE(figure());
    panel->OnFullMealClick();
    seconds(8);
    EXPECT_TRUE(figure()) << "the longer period keeps the figure";
    EXPECT_EQ(SaveFileSystem::LoadPetData().totalFullMeals, 0);
}

TEST_F(InLevelPet, WithoutAPetThePetButtonTellsHowToHatchOne) {
    // Used in place of record(), so play() starts with no pet to bring in.
    SaveFileSystem::LoadPetData();  // fresh: no pet selected
    play();
    EXPECT_FALSE(figure());
    panel->OnPetsButtonClick();
    engine.frames(2);
    // Other toasts may be on screen, so one match among them is enough; a toast without a text
    // component is skipped.
    bool told = false;
    for (auto* toast : engine.scene().FindObjectsOfType<game::ToastMessage>())
        told |= toast->messageText && toast->messageText->text == "Complete level 3 to hatch this egg!";
    EXPECT_TRUE(told);
    EXPECT_FALSE(panel->isPetsInfoVisible);
}
