#pragma once
// What game/services/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addServiceComponents(eng::ComponentRegistry& components);

}  // namespace game
