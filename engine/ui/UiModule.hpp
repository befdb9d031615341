#pragma once
// What engine/ui/ adds to an engine; app/Tamberlo.hpp lists it.
#include <memory>

namespace eng {

class ComponentRegistry;
class Engine;
class EngineSystem;

// The UI's component classes, with what animations may drive on them.
void addUiComponents(ComponentRegistry& components);
void addUiAnimatedProperties();
std::unique_ptr<EngineSystem> createUiSystem(Engine& engine);

}  // namespace eng
