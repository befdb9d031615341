#pragma once
// What engine/physics/ adds to an engine; app/Tamberlo.hpp lists it.
#include <memory>

namespace eng {

class ComponentRegistry;
class Engine;
class EngineSystem;

void addPhysicsComponents(ComponentRegistry& components);
std::unique_ptr<EngineSystem> createPhysicsSystem(Engine& engine);

}  // namespace eng
