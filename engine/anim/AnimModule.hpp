#pragma once
// What engine/anim/ adds to an engine; app/Tamberlo.hpp lists it.
#include <memory>

namespace eng {

class ComponentRegistry;
class Engine;
class EngineSystem;

void addAnimComponents(ComponentRegistry& components);
std::unique_ptr<EngineSystem> createAnimationSystem(Engine& engine);

}  // namespace eng
