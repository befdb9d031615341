/*
 * Makes the dialogs, effects and messages shown during a level known to an engine, by adding each
 * class to the component registry it is given under a string key. The function keeps no state of
 * its own and only fills the registry.
 */
#include "game/ui/level/LevelUiModule.hpp"

#include "engine/core/Registry.hpp"
#include "game/ui/level/BonusPassedDialog.hpp"
#include "game/ui/level/ExtraLifeDialog.hpp"
#include "game/ui/level/FreezeEffect.hpp"
#include "game/ui/level/GameUI.hpp"
#include "game/ui/level/KeysHint.hpp"
#include "game/ui/level/LevelCompleted.hpp"
#include "game/ui/level/LevelFailed.hpp"
#include "game/ui/level/MushroomEffect.hpp"
#include "game/ui/level/PauseDialog.hpp"
#include "game/ui/level/PetUnlockedDialog.hpp"
#include "game/ui/level/ScreenMessage.hpp"
#include "game/ui/level/ToastMessage.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addLevelUiComponents(eng::ComponentRegistry& components) {
    // The key is written out apart from the type, so renaming a class in the code leaves the name
    // that data refers to unchanged as long as the string stays.
    components.add<BonusPassedDialog>("BonusPassedDialog");
    components.add<ExtraLifeDialog>("ExtraLifeDialog");
    components.add<FreezeEffect>("FreezeEffect");
    components.add<GameUI>("GameUI");
    components.add<KeysHint>("KeysHint");
    components.add<LevelCompleted>("LevelCompleted");
    components.add<LevelFailed>("LevelFailed");
    components.add<MushroomEffect>("MushroomEffect");
    components.add<PauseDialog>("PauseDialog");
    components.add<PetUnlockedDialog>("PetUnlockedDialog");
    components.add<ScreenMessage>("ScreenMessage");
    components.add<ToastMessage>("ToastMessage");
}

}  // namespace game
