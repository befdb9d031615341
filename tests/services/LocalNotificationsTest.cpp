/*
 * Checks the game's three reminders and the store that keeps them. Each kind has a fixed id, and
 * entries are looked up by it, so scheduling a kind again replaces its entry. The fixture starts
 * the engine's clock at a fixed local time; tests move it with advance and run a frame to let
 * components start or due reminders be delivered. The final test uses DesktopNotifications without
 * an engine, opening one file three times to follow the schedule from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/platform/DurableFile.hpp"
#include "engine/platform/Notifications.hpp"
#include "game/services/LocalNotifications.hpp"
#include "support/TestEngine.hpp"

using game::LocalNotifications;

namespace {

// In microseconds, the unit of the clock and of fire times. Three hours make 10800000000, more
// than 32 bits hold, hence int64_t.
constexpr int64_t kHour = int64_t(3600) * 1000000;

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a zero offset local time equals UTC, so the results do not depend on the machine's
        // time zone.
        engine->clock().setLocalOffset(0);
        engine->clock().setLocalNow(*eng::Clock::parseIso8601Local("2026-03-02T09:00:00"));
    }
    eng::NotificationService& service() { return *engine->service<eng::NotificationService>(); }
    // Reads the clock at each call, so after an advance the expected fire times count from the new
    // moment.
    int64_t now() { return engine->clock().localNowMicros(); }
    test::TestEngine engine;
};

TEST_F(LocalNotificationsTest, EachKindHasItsChannelIdDelayAndTexts) {
    struct Case {
        void (*schedule)(eng::Engine&);
        int id;
        const char* channel;
        const char* channelName;
        int64_t delay;
        // Points to the whole list, since the scheduled text may be any of its entries.
        const std::vector<std::string>* messages;
    };
    const Case cases[] = {
        {&LocalNotifications::SetInvitePlayerBackNotification, 1001, "invite_player_back_channel_id",
         "Invite Player Channel", 3 * kHour, &LocalNotifications::notificationInvitePlayerMessages},
        {&LocalNotifications::SetDailyRewardAvaliableNotification, 1002, "daily_reward_avaliable_channel_id",
         "Daily Reward Avaliable Channel", 24 * kHour, &LocalNotifications::notificationDailyReward},
        {&LocalNotifications::SetFreeMealNotification, 1003, "pet_free_meal_channel_id", "Pet Channel", 24 * kHour,
         &LocalNotifications::notificationFreeMealMessages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        c.schedule(*engine);
        // at() throws when the id is absent, so a reminder that was not scheduled ends the test
        // here.
        const auto& e = service().entries().at(c.id);
        EXPECT_EQ(e.channelId, c.channel);
        const auto& ch = service().channels().at(c.channel);
        EXPECT_EQ(ch.name, c.channelName);
        EXPECT_EQ(ch.description, "Generic notifications");
        EXPECT_EQ(ch.importance, 3);
        EXPECT_EQ(e.notification.title, "Tamberlo 🎮");
        EXPECT_NE(std::find(c.messages->begin(), c.messages->end(), e.notification.text), c.messages->end());
        EXPECT_EQ(e.notification.smallIcon, "icon_bubble_small");
        EXPECT_EQ(e.notification.largeIcon, "icon_pimbo_large");
        EXPECT_TRUE(e.notification.autoCancel);
        // The clock does not move between scheduling and this check. From 09:00 on 2 March, three
        // hours give 12:00 and 24 hours give 09:00 on 3 March.
        EXPECT_EQ(e.notification.fireTimeLocalMicros, now() + c.delay);
    }
    EXPECT_EQ(LocalNotifications::notificationInvitePlayerMessages.size(), 6u);
    EXPECT_EQ(LocalNotifications::notificationInvitePlayerMessages[0], "☄️Pimbo is waiting for your in Tamberlo☄️");
    EXPECT_EQ(LocalNotifications::notificationDailyReward[3], "🎁Time to grab your daily reward🎁");
    EXPECT_EQ(LocalNotifications::notificationFreeMealMessages[1], "🍜Daily free meal is ready🍜");
}

TEST_F(LocalNotificationsTest, SchedulingAgainReplacesAndCancelRemovesScheduledAndShown) {
    LocalNotifications::SetFreeMealNotification(*engine);
    engine->clock().advance(5 * 3600);
    // The first call was due at 09:00 the next day; this one, five hours later, moves it to 14:00
    // and leaves a single entry.
    LocalNotifications::SetFreeMealNotification(*engine);
    EXPECT_EQ(service().entries().size(), 1u);
    EXPECT_EQ(service().entries().at(1003).notification.fireTimeLocalMicros, now() + 24 * kHour);

    // One hour more than the 24-hour delay, so the reminder is due when the next frame runs.
    engine->clock().advance(25 * 3600);
    engine.frames(1);
    EXPECT_EQ(service().CheckStatus(1003), eng::NotificationStatus::Delivered);
    // Cancelling also clears a reminder already delivered: its status goes back to Unknown.
    LocalNotifications::CancelNotification(*engine, 1003);
    EXPECT_EQ(service().CheckStatus(1003), eng::NotificationStatus::Unknown);

    LocalNotifications::SetDailyRewardAvaliableNotification(*engine);
    LocalNotifications::CancelNotification(*engine, 1002);
    EXPECT_EQ(service().CheckStatus(1002), eng::NotificationStatus::Unknown);
    LocalNotifications::CancelNotification(*engine, 1001);  // nothing there: nothing happens
    EXPECT_TRUE(service().entries().empty());
}

TEST_F(LocalNotificationsTest, LeavingTheAppSetsTheComeBackReminderAndReturningTakesItBack) {
    auto* o = engine->buildObject({{"name", "Notes"}, {"components", {{{"type", "LocalNotifications"}}}}}, "test");
    // The component takes its place as instance during this frame, so the check has to follow it.
    engine.frames(1);
    auto* notes = o->GetComponent<LocalNotifications>();
    ASSERT_EQ(LocalNotifications::instance.get(), notes);

    notes->OnApplicationPause(true);
    engine->clock().advance(3600);
    // Only one of the three hours has passed, so the reminder is still waiting when the return
    // cancels it.
    notes->OnApplicationPause(false);
    EXPECT_EQ(service().CheckStatus(1001), eng::NotificationStatus::Unknown) << "back within 3 hours";

    notes->OnApplicationPause(true);
    engine->clock().advance(600);
    // No return lies between the two departures. The first would have set the reminder for about
    // 13:00; leaving again ten minutes later moves it to 13:10.
    notes->OnApplicationPause(true);  // left again: timed from the last departure
    EXPECT_EQ(service().entries().at(1001).notification.fireTimeLocalMicros, now() + 3 * kHour);
    // The object goes before the test ends, with a frame to carry that out, because instance is
    // static and is shared with the tests that follow.
    engine->scene().Destroy(o);
    engine.frames(1);
}

TEST_F(LocalNotificationsTest, StartingTheGameTakesBackTheComeBackReminderOfTheLastRunOnly) {
    // What the last run left: the come-back reminder, now overdue, and a daily-reward one still to come.
    LocalNotifications::SetInvitePlayerBackNotification(*engine);
    LocalNotifications::SetDailyRewardAvaliableNotification(*engine);
    // At 14:00 the come-back reminder, due at 12:00, has passed its time, while the daily one
    // waits until 09:00 the next day.
    engine->clock().advance(5 * 3600);
    auto* o = engine->buildObject({{"name", "Notes"}, {"components", {{{"type", "LocalNotifications"}}}}}, "test");
    engine.frames(1);
    // Unknown and not Delivered: starting the component leaves no trace of the overdue reminder,
    // while the daily one keeps its schedule.
    EXPECT_EQ(service().CheckStatus(1001), eng::NotificationStatus::Unknown);
    EXPECT_EQ(service().CheckStatus(1002), eng::NotificationStatus::Scheduled);
    engine->scene().Destroy(o);
    engine.frames(1);
}

TEST(DesktopNotifications, TheScheduleOutlivesTheRunAndADamagedFileIsSetAside) {
    test::TempDir dir;
    auto file = dir.path() / eng::DesktopNotifications::FileName;
    {
        eng::DesktopNotifications first(file);
        eng::Notification n;
        n.title = "Tamberlo 🎮";
        n.text = "🍚Daily meal is available🍚";
        // A time long past, yet the second object still reports Scheduled: loading the file does
        // not by itself deliver what is overdue.
        n.fireTimeLocalMicros = 42;
        first.RegisterChannel({"pet_free_meal_channel_id", "Pet Channel", "Generic notifications", 3});
        first.SendNotification(n, 1003, "pet_free_meal_channel_id");
        // Writes may still be under way when SendNotification returns; waiting makes sure the next
        // object reads a finished file.
        eng::waitForDurableWrites();
    }
    {
        eng::DesktopNotifications second(file);
        ASSERT_EQ(second.CheckStatus(1003), eng::NotificationStatus::Scheduled);
        EXPECT_EQ(second.entries().at(1003).notification.text, "🍚Daily meal is available🍚");
        EXPECT_EQ(second.entries().at(1003).notification.fireTimeLocalMicros, 42);
        EXPECT_EQ(second.entries().at(1003).channelId, "pet_free_meal_channel_id");
    }
    // Replaces the good schedule with text that does not parse. The third object must then start
    // empty, and the file must be gone from its old path.
    dir.write(eng::DesktopNotifications::FileName, "{not json");
    eng::DesktopNotifications third(file);
    EXPECT_TRUE(third.entries().empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "moved aside, not overwritten";
}

}  // namespace
