/*
 * Registers the map, shop, settings and other dialog components with the engine's registry,
 * pairing each class with the string that designer data refers to it by.
 */
#include "game/ui/meta/MetaUiModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/ui/meta/BonusLevelUI.hpp"
#include "game/ui/meta/DailyRewardSystem.hpp"
#include "game/ui/meta/Dashboard.hpp"
#include "game/ui/meta/LevelUI.hpp"
#include "game/ui/meta/MapButtonPulse.hpp"
#include "game/ui/meta/MapKeys.hpp"
#include "game/ui/meta/RateUsDialog.hpp"
#include "game/ui/meta/SaveNotice.hpp"
#include "game/ui/meta/SettingsDialog.hpp"
#include "game/ui/meta/Shop.hpp"
#include "game/ui/meta/ShopSmall.hpp"
#include "game/ui/meta/UpgradesDialog.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addMetaUiComponents(eng::ComponentRegistry& components) {
    // The string is the contract with the data: if a class is renamed in C++, its string has to
    // stay as it is, or existing data no longer finds the component. The leading colons pick the
    // class from the global namespace, as this function sits inside game.
    components.add<::BonusLevelUI>("BonusLevelUI");
    components.add<::DailyRewardSystem>("DailyRewardSystem");
    components.add<::Dashboard>("Dashboard");
    components.add<::LevelUI>("LevelUI");
    components.add<::MapButtonPulse>("MapButtonPulse");
    components.add<::MapKeys>("MapKeys");
    components.add<::RateUsDialog>("RateUsDialog");
    // This class lives in namespace game, unlike its neighbours.
    components.add<game::SaveNotice>("SaveNotice");
    components.add<::SettingsDialog>("SettingsDialog");
    components.add<::Shop>("Shop");
    components.add<::ShopSmall>("ShopSmall");
    components.add<::UpgradesDialog>("UpgradesDialog");
}

}  // namespace game
