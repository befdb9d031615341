#pragma once
// What engine/input/ adds to an engine; app/Tamberlo.hpp lists it.
#include <memory>

namespace eng {

class Engine;
class EngineSystem;

std::unique_ptr<EngineSystem> createInputSystem(Engine& engine);

}  // namespace eng
