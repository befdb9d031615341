#pragma once
// What game/player/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addPlayerComponents(eng::ComponentRegistry& components);

}  // namespace game
