#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Engine;
}

namespace game {

// Schedules the game's three reminders on the engine's notification service.
// Each kind has its own channel and fixed id, so scheduling it again replaces
// the earlier one. The component (one per run) sets the come-back reminder
// when the app goes to the background and takes it back on return.
class LocalNotifications : public eng::Component {
public:
    static constexpr int INVITE_PLAYER_BACK_NOTIFICATION_ID = 1001;
    static constexpr int DAILY_REWARD_NOTIFICATION_ID = 1002;
    static constexpr int FREE_MEAL_NOTIFICATION_ID = 1003;

    static inline eng::Ref<LocalNotifications> instance;
    static const std::vector<std::string> notificationInvitePlayerMessages;
    static const std::vector<std::string> notificationFreeMealMessages;
    static const std::vector<std::string> notificationDailyReward;

    static void SetInvitePlayerBackNotification(eng::Engine& engine);
    static void SetFreeMealNotification(eng::Engine& engine);
    static void SetDailyRewardAvaliableNotification(eng::Engine& engine);
    static void CancelNotification(eng::Engine& engine, int notificationID);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    static void Fields(eng::FieldSet&) {}
};

}  // namespace game
