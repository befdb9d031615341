#pragma once
// What engine/render/ adds to an engine; app/Tamberlo.hpp lists it.
#include <memory>

namespace eng {

class ComponentRegistry;
class Engine;
class EngineSystem;

void addRenderComponents(ComponentRegistry& components);
std::unique_ptr<EngineSystem> createRenderSystem(Engine& engine);

}  // namespace eng
