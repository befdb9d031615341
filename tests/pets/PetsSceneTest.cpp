// The pets scene, headless on the shipped data with a prepared pets record
// and the game clock set: pages, feeding, experience and the failure table.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/Animator.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/pets/PetsSceneUI.hpp"
#include "game/ui/meta/ShopSmall.hpp"
#include "support/TestEngine.hpp"

using eng::DateTime;
using game::PetsSceneUI;

namespace {

// Each test first writes a pets record with record(), then loads the scene with open(), acts
// through the handlers on `ui`, and reads the result from both the labels and the saved record. A
// record saved after open() needs another open() before the test looks at the scene again.
class PetsScene : public testing::Test {
protected:
    test::TestEngine engine;
    // Belongs to the loaded scene, not to the fixture, so every open() looks it up afresh; a
    // pointer kept from an earlier load must not be used.
    PetsSceneUI* ui = nullptr;

    // Game state is static and outlives a test, so it is reset here and again in TearDown. The
    // save path is set before a record is read or written. The fixed time and zero offset keep the
    // dates independent of the machine's clock and time zone.
    void SetUp() override {
        GameManager::Reset();
        SaveFileSystem::SetDataPath(engine.dataDir());
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        engine->clock().setLocalOffset(0);
        engine->clock().setLocalNow(*eng::Clock::parseIso8601Local("2026-12-20T10:00:00"));
    }
    void TearDown() override { GameManager::Reset(); }

    // Reads the engine's clock, which moves on as frames run. A test that later compares a date
    // exactly takes it before the click, with no frames in between.
    DateTime now() { return DateTime::Now(engine->clock()); }
    // A record where Biscuit (0) has hatched and is selected; `change` adjusts it.
    PetsData record(const std::function<void(PetsData&)>& change = {}) {
        // Starts from the default record each time, so nothing carries over from an earlier case
        // in a table. `change` runs last and can therefore override the values preset here, such
        // as the free meal's date. The returned copy is what was saved, ready to compare with a
        // later load.
        PetsData d = SaveFileSystem::DefaultPetsData();
        d.pet[0].hatched = true;
        d.selectedPetId = 0;
        d.timeDateLastFree = now().AddHours(-1);  // no free meal due
        if (change) change(d);
        SaveFileSystem::SavePetsData(d);
        return d;
    }
    // Stays void because ASSERT_NE returns from the function it stands in.
    void open() {
        engine->loadSceneNow("PetsScene");
        engine.frames(2);
        ui = engine.scene().FindObjectOfType<PetsSceneUI>();
        ASSERT_NE(ui, nullptr);
    }
    // Sixty frames make a second. Adding 0.5 rounds to the nearest frame instead of cutting off,
    // so 1.6 s is 96 frames.
    void seconds(double s) { engine.frames(int(s * 60 + 0.5)); }
    std::string figureState() {
        auto* anim = ui->currentPetPrifab ? ui->currentPetPrifab->GetComponent<eng::Animator>() : nullptr;
        return anim ? anim->GetCurrentAnimatorStateInfo().name : "";
    }
    // Also false when there is no figure or it has no such child, so the tests check figureState()
    // first to know that a figure is there.
    bool hungryShown() {
        eng::Transform* t = ui->currentPetPrifab ? ui->currentPetPrifab->transform.Find("PetHungry") : nullptr;
        return t && t->gameObject().activeSelf();
    }
};

}  // namespace

TEST_F(PetsScene, AFreshSaveOpensOnTheFirstEgg) {
    SaveFileSystem::LoadPetData();  // the default record, no pet selected
    open();
    EXPECT_EQ(ui->currentPetId, 0);
    EXPECT_EQ(ui->petName->text, "Unhatched egg");
    EXPECT_EQ(ui->unhatcedDescription->text, "Complete level 3 to hatch this egg!");
    EXPECT_TRUE(ui->panelEggInfo->activeSelf());
    EXPECT_FALSE(ui->panelPetInfo->activeSelf());
    EXPECT_TRUE(ui->currentEggPrifab);
    EXPECT_FALSE(ui->fullMealsButton->interactable);
    EXPECT_FALSE(ui->freeMealsButton->interactable);
    // Page 0 is the first one, so only the way forward is open, even though the pet is still an
    // egg.
    EXPECT_FALSE(ui->previousPetButton->interactable);
    EXPECT_TRUE(ui->nextPetButton->interactable);
}

// Each case gets its own record and a fresh scene. The record is compared as a whole, so a refusal
// that changed some other field would show as well.
TEST_F(PetsScene, EveryRefusalLeavesTheRecordAlone) {
    struct Case {
        const char* what;
        std::function<void(PetsData&)> setup;
        std::function<void(PetsSceneUI&)> act;
        std::string toast;  // empty: no toast
    } cases[] = {
        {"free meal not yet due", {}, [](PetsSceneUI& u) { u.OnUseFreeMealClick(); }, ""},
        {"free meal on a pet not selected",
         [](PetsData& d) {
             d.pet[1].hatched = true;
             // The zero date makes the meal due at once, which leaves the selection as the only
             // ground for refusing it.
             d.timeDateLastFree = DateTime();
         },
         [](PetsSceneUI& u) { u.OnNextPetClick(); }, ""},
        {"full meal on a pet not selected",
         [](PetsData& d) {
             d.pet[1].hatched = true;
             // With meals in stock the refusal must come from the selection; an empty stock would
             // open the small shop instead.
             d.totalFullMeals = 3;
         },
         [](PetsSceneUI& u) { u.currentPetId = 1; u.OnUseFullMealClick(); }, "Please select this pet first!"},
        {"experience on a pet not selected",
         [](PetsData& d) {
             d.pet[1].hatched = true;
             d.totalUnusedXP = 40;
         },
         [](PetsSceneUI& u) { u.currentPetId = 1; u.OnUseXPClick(); }, "Please select this pet first!"},
        {"experience on an egg", [](PetsData& d) { d.totalUnusedXP = 40; },
         [](PetsSceneUI& u) { u.currentPetId = 2; u.OnUseXPClick(); }, "Hatch this pet first!"},
        {"selecting an egg", {}, [](PetsSceneUI& u) { u.currentPetId = 3; u.OnSelectPetClick(); }, "Hatch this pet first!"},
        {"select on the selected pet", {}, [](PetsSceneUI& u) { u.OnSelectPetClick(); }, ""},
        {"previous at the first pet", {}, [](PetsSceneUI& u) { u.OnPreviousPetClick(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied before the scene opens, so the final comparison also covers what opening and half
        // a second of running do to the record.
        PetsData before = record(c.setup);
        open();
        c.act(*ui);
        engine.frames(30);
        if (std::string(c.what) == "free meal on a pet not selected") {
            // Paged to the second pet, whose free meal is due: the meal is refused.
            ASSERT_EQ(ui->currentPetId, 1);
            // Were the meal not due, the click would be refused without a toast, as in the first
            // case, and the test would be checking the wrong refusal.
            ASSERT_TRUE(ui->freeMealAvaliable);
            ui->OnUseFreeMealClick();
            EXPECT_EQ(ui->lastToast(), "Please select this pet first!");
        } else {
            EXPECT_EQ(ui->lastToast(), c.toast);
        }
        EXPECT_EQ(SaveFileSystem::LoadPetData(), before);
    }
}

TEST_F(PetsScene, NextAtTheLastPetOnlyClicks) {
    record();
    open();
    // The clicks come with no frame between them. Three lead from pet 0 to pet 3, and the other
    // three must leave the page there.
    for (int i = 0; i < 6; ++i) ui->OnNextPetClick();
    seconds(0.5);
    EXPECT_EQ(ui->currentPetId, 3);
    EXPECT_FALSE(ui->nextPetButton->interactable);
    EXPECT_TRUE(ui->previousPetButton->interactable);
    EXPECT_EQ(ui->petName->text, "Unhatched egg");
}

TEST_F(PetsScene, ASleepingPetSleepsHungryAndAnAwakeOneFliesUntilItsTimeIsUp) {
    record([&](PetsData& d) { d.pet[0].lastMealDateTime = now().AddHours(-3), d.pet[0].lastMealsDuratioMin = 10; });
    open();
    EXPECT_EQ(figureState(), "Sleep");
    EXPECT_TRUE(hungryShown());
    // A different form from the timer's own text, which for zero is 00:00:00 as at the end of this
    // test.
    EXPECT_EQ(ui->totalAbilityTimer->text, "00:00");

    // Three seconds left: flying, then asleep; the label keeps its last value.
    record([&](PetsData& d) { d.pet[0].lastMealDateTime = now().AddSeconds(-56.5), d.pet[0].lastMealsDuratioMin = 1; });
    open();
    EXPECT_EQ(figureState(), "Fly");
    EXPECT_FALSE(hungryShown());
    // The meal lasts 60 s and began 56.5 s ago, so about 3.47 s are left after the two frames of
    // open(), shown as whole seconds.
    EXPECT_EQ(ui->totalAbilityTimer->text, "00:00:03");
    seconds(5);
    EXPECT_EQ(figureState(), "Sleep");
    EXPECT_TRUE(hungryShown());
    EXPECT_EQ(ui->totalAbilityTimer->text, "00:00:00");
}

TEST_F(PetsScene, TheFreeMealFeedsTheSelectedPetAndComesBackADayLater) {
    eng::preferences(*engine).SetInt(PreferenceKeys::FIRST_PET_UNLOCKED, 1);
    record([](PetsData& d) { d.timeDateLastFree = DateTime(); });
    open();
    EXPECT_TRUE(ui->feedArrow->activeSelf());
    // Opening the scene uses up the hint. The default of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(eng::preferences(*engine).GetInt(PreferenceKeys::FIRST_PET_UNLOCKED, 9), 0);
    EXPECT_TRUE(ui->freeMealAvaliable);
    EXPECT_EQ(ui->freeMealCounter->text, "1");
    EXPECT_FALSE(ui->freeMealTimer->gameObject().activeSelf());

    // Taken just before the click, with no frame in between, so the saved dates can be compared
    // for equality.
    DateTime fedAt = now();
    ui->OnUseFreeMealClick();
    engine.frames(2);
    PetsData saved = SaveFileSystem::LoadPetData();
    EXPECT_EQ(saved.timeDateLastFree, fedAt);
    EXPECT_EQ(saved.pet[0].lastMealDateTime, fedAt);
    EXPECT_EQ(saved.pet[0].lastMealsDuratioMin, 15);  // Biscuit's free snack
    EXPECT_FALSE(ui->feedArrow->activeSelf());
    EXPECT_EQ(ui->freeMealCounter->text, "0");
    EXPECT_TRUE(ui->freeMealTimer->gameObject().activeSelf());
    EXPECT_EQ(figureState(), "Fly");
    ui->OnUseFreeMealClick();  // taken already: nothing
    EXPECT_EQ(SaveFileSystem::LoadPetData(), saved);

    // Due again at the same time the next day, not a second earlier.
    engine->clock().advance(86400 - 5);
    // The jump of 86395 s plus these two seconds leaves about three of the day's 86400; four more
    // then carry the clock past the end.
    seconds(2);
    EXPECT_FALSE(ui->freeMealAvaliable);
    EXPECT_EQ(ui->freeMealTimer->text, "00:00:03");
    seconds(4);
    EXPECT_TRUE(ui->freeMealAvaliable);
    EXPECT_EQ(ui->freeMealCounter->text, "1");
    EXPECT_FALSE(ui->freeMealTimer->gameObject().activeSelf());
}

TEST_F(PetsScene, AfterThirtyHoursTheBadgeShowsAtOnce) {
    record([&](PetsData& d) { d.timeDateLastFree = now().AddHours(-30); });
    open();
    // More than a day has passed, yet the badge counts one meal: waiting longer does not pile them
    // up.
    EXPECT_TRUE(ui->freeMealAvaliable);
    EXPECT_EQ(ui->freeMealCounter->text, "1");
}

TEST_F(PetsScene, AClockSetBackGivesNoFreeMeal) {
    // The last free meal was taken "tomorrow": the player moved the clock back a day.
    record([&](PetsData& d) { d.timeDateLastFree = now().AddDays(1); });
    open();
    EXPECT_FALSE(ui->freeMealAvaliable);
    EXPECT_TRUE(ui->freeMealTimer->gameObject().activeSelf());
    // The wait starts from the clock's now, never more than a day.
    EXPECT_LT((now() - SaveFileSystem::LoadPetData().timeDateLastFree).TotalSeconds(), 1.0);
    // Counted from the stored date a day ahead, the wait would be 48 hours. Opening the scene has
    // moved that date to now, which brings it down to 24.
    EXPECT_LE(ui->timeToFreeMeal, 86400);
}

TEST_F(PetsScene, FullMealsLengthenTheRunningPeriod) {
    // Four minutes into a ten minute period the pet is still awake, so the meal must keep this
    // start and add its minutes; a sleeping pet would get a new start.
    DateTime start = now().AddMinutes(-4);
    record([&](PetsData& d) {
        d.totalFullMeals = 2;
        d.pet[0].lastMealDateTime = start;
        d.pet[0].lastMealsDuratioMin = 10;
        d.pet[0].currentLevel = 2;
    });
    open();
    ui->OnUseFullMealClick();
    engine.frames(2);
    PetsData saved = SaveFileSystem::LoadPetData();
    EXPECT_EQ(saved.totalFullMeals, 1);
    EXPECT_EQ(saved.pet[0].lastMealDateTime, start);
    EXPECT_EQ(saved.pet[0].lastMealsDuratioMin, 10 + 12);  // level 2's full meal
    EXPECT_EQ(ui->totalFullMeals->text, "1");
}

TEST_F(PetsScene, ExperienceRaisesTheLevelAndShowsItAfterAMoment) {
    record([](PetsData& d) {
        d.totalUnusedXP = 200;
        d.pet[0].currentLevelXP = 20;
    });
    open();
    EXPECT_EQ(ui->currentXP->text, "20 / 50");
    ui->OnUseXPClick();
    engine.frames(2);
    PetsData saved = SaveFileSystem::LoadPetData();
    EXPECT_EQ(saved.pet[0].currentLevel, 2);
    EXPECT_EQ(saved.pet[0].currentLevelXP, 0);
    // The bar needs 30 more to reach 50, so 200 becomes 170. The rest would cover level 2's 80 as
    // well, but one use raises one level.
    EXPECT_EQ(saved.totalUnusedXP, 170);
    EXPECT_EQ(ui->unusedXP->text, "170 XP");
    // The record already holds level 2 with an empty bar, while the scene first fills the old
    // level's bar to the end. The label and the new bar follow after the delay.
    EXPECT_FLOAT_EQ(ui->currentLevelProgress, 1);
    EXPECT_EQ(ui->petLevel->text, "1");  // the new level shows after 1.5 s
    seconds(1.6);
    EXPECT_EQ(ui->petLevel->text, "2");
    EXPECT_EQ(ui->currentXP->text, "0 / 80");
    EXPECT_FLOAT_EQ(ui->levelProgressImage->fillAmount, 0);
    EXPECT_EQ(ui->abilityCurrent->text, "12 min");
    EXPECT_EQ(ui->abilityNext->text, "14 min");
}

TEST_F(PetsScene, AtTheTopLevelExperienceTopsUpAndTheNextLevelIsHidden) {
    record([](PetsData& d) {
        d.totalUnusedXP = 500;
        d.pet[0].currentLevel = 10;
        d.pet[0].currentLevelXP = 600;  // of 680
    });
    open();
    EXPECT_FALSE(ui->abilityNext->gameObject().activeSelf());
    ui->OnUseXPClick();
    seconds(1.6);
    PetsData saved = SaveFileSystem::LoadPetData();
    EXPECT_EQ(saved.pet[0].currentLevel, 10);
    EXPECT_EQ(saved.pet[0].currentLevelXP, 680);
    // The bar takes the 80 it lacks, from 600 to 680, and the other 420 stay in the pool.
    EXPECT_EQ(saved.totalUnusedXP, 420);
    EXPECT_EQ(ui->currentXP->text, "max level");
    ui->OnUseXPClick();  // full already: nothing is spent
    EXPECT_EQ(SaveFileSystem::LoadPetData().totalUnusedXP, 420);
}

TEST_F(PetsScene, SelectingAnotherHatchedPetSavesIt) {
    record([](PetsData& d) { d.pet[2].hatched = true; });
    open();
    // The first click passes the second pet, still an egg: paging does not skip unhatched pets,
    // only selecting refuses them.
    ui->OnNextPetClick();
    ui->OnNextPetClick();
    seconds(0.5);
    ASSERT_EQ(ui->currentPetId, 2);
    EXPECT_EQ(ui->petName->text, "Digby");
    EXPECT_TRUE(ui->selectPetButton->interactable);
    ui->OnSelectPetClick();
    // No frame runs after the click, so both the button and the save must change within the
    // handler itself.
    EXPECT_FALSE(ui->selectPetButton->interactable);
    EXPECT_EQ(SaveFileSystem::LoadPetData().selectedPetId, 2);
}

// With nothing to give, the pets scene offers the small shop on that kind instead.
TEST_F(PetsScene, AnEmptyStockOpensTheSmallShopOnItsKind) {
    struct Case {
        const char* what;
        void (PetsSceneUI::*press)();
        game::ShopItemType kind;
    } cases[] = {{"full meal", &PetsSceneUI::OnUseFullMealClick, game::ShopItemType::MEAL},
                 {"experience", &PetsSceneUI::OnUseXPClick, game::ShopItemType::XP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default record holds no full meals and no experience, so the pet is selected and
        // hatched but there is nothing to give it.
        PetsData before = record();
        open();
        (ui->*c.press)();
        engine.frames(30);
        auto shops = engine.scene().FindObjectsOfType<ShopSmall>();
        // Reopening the scene for each case drops the shop of the case before, so one press must
        // account for exactly one.
        ASSERT_EQ(shops.size(), 1u);
        EXPECT_EQ(shops[0]->itemType(), c.kind);
        EXPECT_EQ(ui->lastToast(), "");
        EXPECT_EQ(SaveFileSystem::LoadPetData(), before);
    }
}
