#pragma once
// What game/core/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
class Engine;
}  // namespace eng

namespace game {

void addCoreComponents(eng::ComponentRegistry& components);
void checkCatalogues(eng::Engine& engine);  // a broken catalogue stops the game at start
void startGameState(eng::Engine& engine);  // a fresh game state: saves and preferences read

}  // namespace game
