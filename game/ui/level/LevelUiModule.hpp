#pragma once
// What game/ui/level/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addLevelUiComponents(eng::ComponentRegistry& components);

}  // namespace game
