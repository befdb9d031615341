#pragma once
// What game/cards/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addCardComponents(eng::ComponentRegistry& components);

}  // namespace game
