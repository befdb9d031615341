#include "game/core/CoreModule.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Registry.hpp"
#include "game/core/Catalogue.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "game/core/SoundManager.hpp"

namespace game {

// Every component class of this folder, under the name designer data uses.
void addCoreComponents(eng::ComponentRegistry& components) {
    components.add<::SoundManager>("SoundManager");
}

void checkCatalogues(eng::Engine& engine) { CheckCatalogueFolder(engine.assets()); }

// Each engine run is a fresh start of the game: forget what an earlier
// engine in this process loaded, then initialise before the first scene.
// Every record on disk is read once here, so the map can tell the player
// about a damaged one whichever screen would have read it first.
void startGameState(eng::Engine&) {
    GameManager::Reset();
    GameManager::EnsureInitialized();
    SaveFileSystem::CheckSavedRecords();
}

}  // namespace game
