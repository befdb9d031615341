#pragma once
// What game/level/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addLevelComponents(eng::ComponentRegistry& components);

}  // namespace game
