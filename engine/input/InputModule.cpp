/*
 * Builds the input system and hands it over as a plain EngineSystem.
 */
#include "engine/input/InputModule.hpp"

#include "engine/input/Input.hpp"

namespace eng {

std::unique_ptr<EngineSystem> createInputSystem(Engine& engine) { return std::make_unique<InputSystem>(engine); }

}  // namespace eng
