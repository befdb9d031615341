#pragma once
// What game/ui/meta/ adds to an engine; app/Tamberlo.hpp lists it.

namespace eng {
class ComponentRegistry;
}  // namespace eng

namespace game {

void addMetaUiComponents(eng::ComponentRegistry& components);

}  // namespace game
