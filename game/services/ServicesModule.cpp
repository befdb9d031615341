#include "game/services/ServicesModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/LocalNotifications.hpp"
#include "game/services/ServiceStartup.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addServiceComponents(eng::ComponentRegistry& components) {
    components.add<::AdsManager>("AdsManager");
    components.add<LocalNotifications>("LocalNotifications");
    components.add<::SocialSdkInit>("SocialSdkInit");
    components.add<::CrashReportsInit>("CrashReportsInit");
    components.add<::PushMessages>("PushMessages");
}

}  // namespace game
