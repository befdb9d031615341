#pragma once
// What game/enemies/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addEnemyComponents(eng::ComponentRegistry& components);

}  // namespace game
