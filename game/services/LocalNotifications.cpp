/*
 * Builds the game's reminders and hands them to the notification service with a random text and a
 * delay counted from now. The static operations need only an engine, so they work without the
 * component. The component adds the automatic part: pausing the app schedules the come-back
 * reminder, and resuming or starting the game withdraws it. Without a notification service,
 * scheduling and cancelling do nothing.
 */
#include "game/services/LocalNotifications.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/platform/Notifications.hpp"

namespace game {

// The lists can grow freely, since the draw reads their size, but none may become empty.
const std::vector<std::string> LocalNotifications::notificationInvitePlayerMessages = {
    "☄️Pimbo is waiting for your in Tamberlo☄️",
    "💥It's a nice day to play with Pimbo💥",
    "🔥Pimbo can't wait to be with you again🔥",
    "🗯Super Pimbo misses you🗯",
    "💡Super Pimbo needs your help💡",
    "💰Play now and get amazing rewards💰",
};

const std::vector<std::string> LocalNotifications::notificationFreeMealMessages = {
    "🍚Daily meal is available🍚",
    "🍜Daily free meal is ready🍜",
};

const std::vector<std::string> LocalNotifications::notificationDailyReward = {
    "💰Claim your daily reward now💰",
    "🎁Your daily reward is waiting for you🎁",
    "👀Get your free daily reward👀",
    "🎁Time to grab your daily reward🎁",
};

namespace {

// What sets one reminder apart from another. The messages are only pointed to, so the list must
// outlive the call, as the static lists above do.
struct Kind {
    const char* channelId;
    const char* channelName;
    int id;
    double hours;
    const std::vector<std::string>* messages;
};

void schedule(eng::Engine& engine, const Kind& kind) {
    auto* service = engine.service<eng::NotificationService>();
    if (!service) return;
    // Registered on each call, ahead of sending, so the channel the notification names is already
    // known to the service.
    service->RegisterChannel({kind.channelId, kind.channelName, "Generic notifications", 3});
    eng::Notification n;
    n.title = "Tamberlo 🎮";
    // The index relies on Range leaving out its upper bound: six messages must give 0 to 5.
    n.text = (*kind.messages)[size_t(eng::Random::Range(0, int(kind.messages->size())))];
    n.smallIcon = "icon_bubble_small";
    n.largeIcon = "icon_pimbo_large";
    n.autoCancel = true;
    // Hours become microseconds: 3 hours are 10,800,000,000, too many for 32 bits, hence the
    // int64_t.
    n.fireTimeLocalMicros = engine.clock().localNowMicros() + int64_t(kind.hours * 3600.0 * 1e6);
    service->SendNotification(n, kind.id, kind.channelId);
}

}  // namespace

void LocalNotifications::SetInvitePlayerBackNotification(eng::Engine& engine) {
    schedule(engine, {"invite_player_back_channel_id", "Invite Player Channel", INVITE_PLAYER_BACK_NOTIFICATION_ID, 3,
              &notificationInvitePlayerMessages});
}

void LocalNotifications::SetDailyRewardAvaliableNotification(eng::Engine& engine) {
    schedule(engine, {"daily_reward_avaliable_channel_id", "Daily Reward Avaliable Channel", DAILY_REWARD_NOTIFICATION_ID, 24,
              &notificationDailyReward});
}

void LocalNotifications::SetFreeMealNotification(eng::Engine& engine) {
    schedule(engine, {"pet_free_meal_channel_id", "Pet Channel", FREE_MEAL_NOTIFICATION_ID, 24, &notificationFreeMealMessages});
}

void LocalNotifications::CancelNotification(eng::Engine& engine, int notificationID) {
    auto* service = engine.service<eng::NotificationService>();
    if (!service) return;
    auto status = service->CheckStatus(notificationID);
    // Only a reminder still waiting or already displayed is withdrawn; for other states the call
    // has no effect.
    if (status == eng::NotificationStatus::Scheduled || status == eng::NotificationStatus::Delivered)
        service->CancelNotification(notificationID);
}

void LocalNotifications::Awake() {
    // A second copy removes itself before it can take over the instance or cancel a reminder.
    if (instance && instance.get() != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    scene().DontDestroyOnLoad(&gameObject());
    // Starting the game is coming back to it: a come-back reminder left by an
    // earlier run would otherwise pop up on the desktop now that it is due.
    CancelNotification(scene().engine(), INVITE_PLAYER_BACK_NOTIFICATION_ID);
}

void LocalNotifications::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void LocalNotifications::OnApplicationPause(bool paused) {
    // A surplus copy not yet destroyed must not schedule or cancel alongside the real one.
    if (instance.get() != this) return;
    if (paused)
        SetInvitePlayerBackNotification(scene().engine());
    else
        CancelNotification(scene().engine(), INVITE_PLAYER_BACK_NOTIFICATION_ID);
}

}  // namespace game

