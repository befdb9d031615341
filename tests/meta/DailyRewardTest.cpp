/*
 * Drives the daily reward through a real scene: each visit rebuilds the map's canvas after moving
 * a controllable clock, then checks which streak day is offered and whether a popup appears.
 * Visits are linked only by stored preferences and the clock, so the tests write preferences
 * between visits to set up rare states. Further tests tap the popup or pass a reward straight to
 * GiveUserReward, then read the saved player and pet records to see what arrived. A visit must
 * come before any helper that looks inside the scene.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/ui/Text.hpp"
#include "game/cards/ChestOpenDialog.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/services/LocalNotifications.hpp"
#include "game/ui/meta/DailyRewardSystem.hpp"
#include "support/TestEngine.hpp"

using nlohmann::json;

namespace {

constexpr double kStart = 0;  // hours; the clock starts at a fixed local time

// The map's daily reward, built afresh for each visit as the map builds it.
class DailyRewardTest : public ::testing::Test {
protected:
    // The fixed date is what the stored-time test expects to read back as text, so changing it
    // here means changing it there too. GameManager is reset before it is initialized, so that
    // nothing from an earlier test carries over.
    void SetUp() override {
        engine->clock().setLocalOffset(0);
        engine->clock().setLocalNow(*eng::Clock::parseIso8601Local("2026-03-02T09:00:00"));
        GameManager::Reset();
        GameManager::EnsureInitialized();
    }
    // GoogleTest calls this before the fixture's members are destroyed, so the reset happens while
    // the engine still exists.
    void TearDown() override { GameManager::Reset(); }

    // Opens the map `hours` after the previous visit (negative: the clock was turned back).
    DailyRewardSystem* visit(double hours) {
        // On a test's first visit root is null and there is nothing to remove. Later the old map
        // is destroyed and given a frame before the clock moves, so the old popup does not see the
        // new time.
        if (root) engine->scene().Destroy(root);
        engine.frames(1);
        engine->clock().advance(hours * 3600);
        json desc = {{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children",
                      {{{"name", "DailyRewardSystem"},
                        {"components",
                         {{{"type", "RectTransform"}},
                          {{"type", "DailyRewardSystem"},
                           {"dailyRewardDialogPrifab", "prefabs/ui/meta/DailyRewardDialog.json"},
                           {"dailyRewardItemPrifab", "prefabs/ui/meta/DailyRewardItem.json"},
                           {"lastDayRewardPrifab", "prefabs/ui/meta/DailyRewardLastDay.json"},
                           {"dailyRewardItems", "catalogues/daily_rewards.json"}}}}}}}};
        root = engine->buildObject(desc, "daily reward test");
        // One frame lets the new component read the preferences and decide on its popup; callers
        // check dailyRewardDialog right after this returns.
        engine.frames(1);
        return system();
    }
    // Looks the component up from the current root each time, because a pointer kept from an
    // earlier visit dangles once the next visit destroys that map.
    DailyRewardSystem* system() {
        return root->transform.Find("DailyRewardSystem")->gameObject().GetComponent<DailyRewardSystem>();
    }
    // Takes a day counted from 1, so day 1 is child 0 of the grid. It needs a popup on screen, and
    // it serves days 1 to 6 only, since day 7 has its own panel.
    eng::GameObject* card(int day) {
        auto* grid = system()->dailyRewardDialog->transform.Find("RewardShadow/DailyReward/SkillsScroll/SkillsGrid");
        return &grid->GetChild(day - 1)->gameObject();
    }
    // The path is relative to the given object and must lead to an object with a Text component,
    // as the result is used unchecked.
    std::string text(eng::GameObject* o, const char* path) {
        return o->transform.Find(path)->gameObject().GetComponent<eng::Text>()->text;
    }
    eng::Preferences& prefs() { return eng::preferences(*engine); }
    // At 60 frames a second, 100 frames are about 1.67 s. The wait is repeated on every call, so a
    // second call is also well clear of the delay.
    void tapAfterEnabled() {
        engine.frames(100);  // past the 1.5 s before taps count
        system()->OnScreenClick();
    }

    test::TestEngine engine;
    // Not an owner: the scene holds the object, and visit replaces this pointer on every rebuild.
    eng::GameObject* root = nullptr;
};

// The hours count from the previous visit, not from the last popup. The day is the expected
// dayCount, which keeps the last offered day when no popup appears.
struct Visit {
    double hoursLater;
    bool popup;
    int day;
};
struct StreakCase {
    const char* name;
    std::vector<Visit> visits;
};

// The gap that matters runs from the last popup, not the last visit: 25, then 3, then 22 hours
// gives day 3, because 3 + 22 = 25. In the far-back case the clock stands at -72, -47, -22 and +3
// hours from the popup, and only the last step, to +26, offers day 2.
TEST_F(DailyRewardTest, StreakFollowsTheHoursBetweenVisits) {
    const std::vector<StreakCase> cases = {
        {"first start", {{kStart, true, 1}}},
        {"23 hours later nothing", {{kStart, true, 1}, {23, false, 1}}},
        {"25 hours later the next day", {{kStart, true, 1}, {25, true, 2}}},
        {"two visits in a day count once", {{kStart, true, 1}, {25, true, 2}, {3, false, 2}, {22, true, 3}}},
        {"49 hours after day 3 back to day 1", {{kStart, true, 1}, {25, true, 2}, {25, true, 3}, {49, true, 1}}},
        {"after day 7 nothing until two days have passed",
         {{kStart, true, 1}, {25, true, 2}, {25, true, 3}, {25, true, 4}, {25, true, 5}, {25, true, 6}, {25, true, 7},
          {30, false, 7}, {19, true, 1}}},
        {"clock turned back a little: nothing", {{kStart, true, 1}, {-5, false, 1}, {-10, false, 1}}},
        // Turned back three days, then forward a day at a time: nothing until
        // the clock is a day past the last popup, so no step grants anything.
        {"clock turned back far, then forward a day at a time: nothing until a day after the last popup",
         {{kStart, true, 1}, {-72, false, 1}, {25, false, 1}, {25, false, 1}, {25, false, 1}, {23, true, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock runs on from one case to the next; clearing the preferences is what makes each
        // case begin as a first start.
        prefs().DeleteAll();
        for (size_t i = 0; i < c.visits.size(); ++i) {
            SCOPED_TRACE("visit " + std::to_string(i + 1));
            DailyRewardSystem* s = visit(c.visits[i].hoursLater);
            EXPECT_EQ(bool(s->dailyRewardDialog), c.visits[i].popup);
            EXPECT_EQ(s->dayCount, c.visits[i].day);
            // No tap has happened here, so both values are stored when the popup appears, not when
            // the reward is taken.
            if (c.visits[i].popup) {
                EXPECT_EQ(prefs().GetInt("RewardReceivedForDay"), c.visits[i].day);
                EXPECT_EQ(prefs().GetInt("DayCount"), c.visits[i].day);
            }
        }
    }
}

TEST_F(DailyRewardTest, StoredTimeReadsBackAndAnUnreadableOneCountsAsNone) {
    visit(kStart);
    EXPECT_EQ(prefs().GetString("LastTimeRewardReceived"), "2026-03-02 09:00:00");
    EXPECT_EQ(prefs().GetInt("current_reward_week"), 0);

    // A text another program wrote in its own language's form.
    prefs().SetString("LastTimeRewardReceived", "02/03/2026 9:00:00 AM");
    // The last popup's day must differ from 1 here. With the time unreadable the streak restarts
    // at day 1, and a popup appears only for a day other than the one last shown.
    prefs().SetInt("RewardReceivedForDay", 3);
    EXPECT_TRUE(visit(1)->dailyRewardDialog) << "day 1 is offered";
    EXPECT_EQ(system()->dayCount, 1);

    prefs().SetString("LastTimeRewardReceived", "garbage");
    // The visit before stored day 1 as the last popup, so restarting at day 1 again offers nothing
    // new.
    EXPECT_FALSE(visit(1)->dailyRewardDialog) << "day 1 was already the last popup";
}

TEST_F(DailyRewardTest, WeeksCycleAfterDaySevenAndTheLastWeekGoesBackToTheFirst) {
    for (int week : {0, 1, 2}) {
        SCOPED_TRACE(week);
        prefs().DeleteAll();
        // This visit stores a valid last time; the lines below then move the streak to day 6, so
        // 25 hours later day 7 is due without playing through the whole week.
        visit(kStart);
        prefs().SetInt("current_reward_week", week);
        prefs().SetInt("RewardReceivedForDay", 6);
        prefs().SetInt("DayCount", 6);
        DailyRewardSystem* s = visit(25);
        ASSERT_TRUE(s->dailyRewardDialog);
        EXPECT_EQ(s->dayCount, 7);
        // The week advances as the day 7 popup appears, before any tap. Week 0 gives 1, 1 gives 2,
        // and 2 wraps to 0.
        EXPECT_EQ(prefs().GetInt("current_reward_week"), (week + 1) % 3);
        ASSERT_TRUE(s->currentReward);
        EXPECT_FALSE(s->currentDailyRewardItem) << "day 7 has its own panel, no card";
    }
}

TEST_F(DailyRewardTest, CardsShowPastTodayAndComingDays) {
    visit(kStart);
    // 30 hours is past one day but short of two, so day 2 is today, day 1 is past and day 3 is
    // still to come.
    DailyRewardSystem* s = visit(30);
    ASSERT_EQ(s->dayCount, 2);
    EXPECT_FLOAT_EQ(card(1)->transform.localScale().x, 0.9f);
    EXPECT_EQ(text(card(1), "RibonImage/Text"), "");
    EXPECT_FLOAT_EQ(card(2)->transform.localScale().x, 1.1f);
    EXPECT_EQ(text(card(2), "RibonImage/Text"), "day 2");
    EXPECT_EQ(s->currentDailyRewardItem.get(), card(2));
    EXPECT_FLOAT_EQ(card(3)->transform.localScale().x, 1.0f);
    EXPECT_EQ(text(card(3), "RibonImage/Text"), "day 3");
    // Week 1: day 1 is 20 coins, day 5 a balloon and 30 coins, day 7 a chest.
    EXPECT_EQ(text(card(1), "Reward1"), "X20");
    EXPECT_FALSE(card(1)->transform.Find("Reward2")->gameObject().activeSelf());
    EXPECT_EQ(text(card(5), "Reward1"), "X1");
    EXPECT_EQ(text(card(5), "Reward2"), "X30");
    auto* lastDay = s->dailyRewardDialog->transform.Find("RewardShadow/DailyReward/DailyRewardLastDay");
    ASSERT_NE(lastDay, nullptr);
    EXPECT_EQ(text(&lastDay->gameObject(), "RewardLastDay1"), "X1");
}

// For a chest or a pet the second number is an id, not an amount, so pet 0 must read X1 and not
// X0.
TEST(DailyRewardCard, AChestOrAPetReadsOneWhateverItsId) {
    using RT = game::SetDefaultData::RewardType;
    const std::vector<std::pair<game::DailyRewardItems::Reward, std::string>> cases = {
        {{RT::COINS, 20}, "X20"}, {{RT::SHIELD, 2}, "X2"}, {{RT::CHEST, 3}, "X1"}, {{RT::PET, 2}, "X1"},
        {{RT::PET, 0}, "X1"},
    };
    for (const auto& [reward, text] : cases) EXPECT_EQ(DailyRewardSystem::RewardText(reward), text);
}

TEST_F(DailyRewardTest, OneTapGrantsTheDayAndSchedulesTheReminder) {
    int raised = 0;
    // Listening starts before the visit, so a refresh raised by merely showing the popup would
    // also be counted.
    auto listening = DailyRewardSystem::CoinsValuesChanged.Listen([&] { ++raised; });
    DailyRewardSystem* s = visit(kStart);
    s->OnScreenClick();  // before taps are enabled
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 0);
    tapAfterEnabled();
    tapAfterEnabled();  // a second tap
    // Day 1 pays 20 coins. The early tap adds nothing, and a second grant would have made it 40.
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, 20);
    EXPECT_EQ(raised, 1);
    auto* notes = engine->service<eng::NotificationService>();
    ASSERT_EQ(notes->CheckStatus(game::LocalNotifications::DAILY_REWARD_NOTIFICATION_ID),
              eng::NotificationStatus::Scheduled);
    EXPECT_EQ(notes->entries().at(1002).channelId, "daily_reward_avaliable_channel_id");
    engine.frames(120);
    EXPECT_FALSE(system()->dailyRewardDialog) << "the popup hides itself after the tap";
}

TEST_F(DailyRewardTest, EachRewardKindLandsInItsCounter) {
    using RT = game::SetDefaultData::RewardType;
    struct Case {
        std::vector<game::DailyRewardItems::Reward> rewards;
        PlayerData player;
        int unusedXP, meals;
    };
    auto player = [](int coins, int balloon, int hidden, int shield) {
        PlayerData p;
        p.coins = coins, p.numPowerUpBaloon = balloon, p.numPowerUpHiddenBlock = hidden, p.numPowerUpShield = shield;
        return p;
    };
    const std::vector<Case> cases = {
        {{{RT::COINS, 20}}, player(20, 0, 0, 0), 0, 0},
        {{{RT::SHIELD, 1}, {RT::COINS, 40}}, player(40, 0, 0, 1), 0, 0},
        {{{RT::BALLON, 2}, {RT::HIDDEN_BLOCK, 3}, {RT::COINS, 9}}, player(0, 2, 3, 0), 0, 0},  // a third is ignored
        {{{RT::PET_XP, 30}}, player(0, 0, 0, 0), 30, 0},
        {{{RT::PET_SNACK, 2}}, player(0, 0, 0, 0), 0, 2},
    };
    // One visit serves all the cases, since GiveUserReward is called directly and does not depend
    // on the day on offer.
    DailyRewardSystem* s = visit(kStart);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Both records go back to their defaults, so the expected counters are exactly what this
        // one reward added.
        SaveFileSystem::SavePlayerData({});
        SaveFileSystem::SavePetsData({});
        int raised = 0;
        auto listening = DailyRewardSystem::CoinsValuesChanged.Listen([&] { ++raised; });
        game::DailyRewardItems::DailyRewardItem item;
        item.rewards = cases[i].rewards;
        s->GiveUserReward(item);
        EXPECT_EQ(SaveFileSystem::LoadPlayerData(), cases[i].player);
        EXPECT_EQ(SaveFileSystem::LoadPetData().totalUnusedXP, cases[i].unusedXP);
        EXPECT_EQ(SaveFileSystem::LoadPetData().totalFullMeals, cases[i].meals);
        // The day's rewards are saved as one change; the counters refresh once, after it.
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(DailyRewardTest, CountersAtTheTopOfTheirRangeStayThere) {
    using RT = game::SetDefaultData::RewardType;
    DailyRewardSystem* s = visit(kStart);
    PetsData pets = SaveFileSystem::LoadPetData();
    pets.totalUnusedXP = INT_MAX - 1;
    SaveFileSystem::SavePetsData(pets);
    PlayerData full;
    // Adding 20 to INT_MAX - 5 would overflow a signed int, which is undefined behaviour in C++,
    // so the sum has to stop at INT_MAX. The shield starts at the limit itself, where even 1 is
    // too many.
    full.coins = INT_MAX - 5;
    full.numPowerUpShield = INT_MAX;
    SaveFileSystem::SavePlayerData(full);
    game::DailyRewardItems::DailyRewardItem item;
    item.rewards = {{RT::COINS, 20}, {RT::SHIELD, 1}};
    s->GiveUserReward(item);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().coins, INT_MAX);
    EXPECT_EQ(SaveFileSystem::LoadPlayerData().numPowerUpShield, INT_MAX);
    item.rewards = {{RT::PET_XP, 30}};
    s->GiveUserReward(item);
    EXPECT_EQ(SaveFileSystem::LoadPetData().totalUnusedXP, INT_MAX);

    // A streak day far beyond the week, as a damaged preference may hold it.
    prefs().SetInt("DayCount", INT_MAX);
    EXPECT_TRUE(visit(25)->dailyRewardDialog);
    // The stored day is held to the week's last day, so the offer is day 7 rather than an
    // overflowed or missing day.
    EXPECT_EQ(system()->dayCount, 7);
}

TEST_F(DailyRewardTest, APetRewardGivesThatPetHatchedAndAChestOpensTheChestDialogLater) {
    DailyRewardSystem* s = visit(kStart);
    const PetsData before = SaveFileSystem::LoadPetData();
    game::DailyRewardItems::DailyRewardItem pet;
    pet.rewards = {{game::SetDefaultData::RewardType::PET, 2}};
    s->GiveUserReward(pet);
    PetsData pets = SaveFileSystem::LoadPetData();
    ASSERT_EQ(pets.pet.size(), before.pet.size());
    // The reward's number is used as the index into the pet list, so pet 2 is pets.pet[2]. Its
    // level stays as it was; only hatching and selection change.
    EXPECT_TRUE(pets.pet[2].hatched);
    EXPECT_EQ(pets.selectedPetId, 2) << "the new pet is the player's";
    EXPECT_FALSE(pets.pet[1].hatched);
    EXPECT_EQ(pets.pet[2].currentLevel, before.pet[2].currentLevel);

    // A pet the record does not have changes nothing.
    pet.rewards = {{game::SetDefaultData::RewardType::PET, 9}};
    s->GiveUserReward(pet);
    PetsData after = SaveFileSystem::LoadPetData();
    EXPECT_EQ(after.pet.size(), pets.pet.size());
    EXPECT_EQ(after.selectedPetId, 2);

    game::DailyRewardItems::DailyRewardItem chest;
    chest.rewards = {{game::SetDefaultData::RewardType::CHEST, 1}};
    s->GiveUserReward(chest);
    // The chest dialog opens on a delay: it is still absent after 78 frames and present by frame
    // 90, which is 1.5 s.
    engine.frames(78);  // 1.3 s
    EXPECT_EQ(engine->scene().FindObjectOfType<game::ChestOpenDialog>(), nullptr);
    engine.frames(12);
    auto* dialog = engine->scene().FindObjectOfType<game::ChestOpenDialog>();
    ASSERT_NE(dialog, nullptr) << "the shipped chest dialog opens";
    EXPECT_EQ(dialog->currentChestId, 1);
}

}  // namespace
