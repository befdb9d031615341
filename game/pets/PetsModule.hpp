#pragma once
// What game/pets/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addPetComponents(eng::ComponentRegistry& components);

}  // namespace game
