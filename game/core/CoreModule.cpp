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

namespace {

// Points the game state and the saves at one engine (its preferences, clock
// and data folder) while that engine lives, as one of its services. The
// latest binding wins; one that was replaced (the state started again, or
// a later engine bound) unbinds nothing when it goes.
class GameStateBinding {
public:
    explicit GameStateBinding(eng::Engine& engine) {
        active_ = this;
        GameManager::BindEngine(&engine);
        SaveFileSystem::BindEngine(&engine);
    }
    ~GameStateBinding() {
        if (active_ != this) return;
        active_ = nullptr;
        GameManager::BindEngine(nullptr);
        SaveFileSystem::BindEngine(nullptr);
    }
    GameStateBinding(const GameStateBinding&) = delete;
    GameStateBinding& operator=(const GameStateBinding&) = delete;

private:
    static inline const GameStateBinding* active_ = nullptr;
};

}  // namespace

// Each engine run is a fresh start of the game: forget what an earlier
// engine in this process loaded, then initialise before the first scene.
// Every record on disk is read once here, so the map can tell the player
// about a damaged one whichever screen would have read it first.
void startGameState(eng::Engine& engine) {
    engine.provide<GameStateBinding>(std::make_shared<GameStateBinding>(engine));
    GameManager::Reset();
    GameManager::EnsureInitialized();
    SaveFileSystem::CheckSavedRecords();
}

}  // namespace game
