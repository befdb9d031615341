#pragma once
// What engine/audio/ adds to an engine; app/Tamberlo.hpp lists it.
#include <memory>

namespace eng {

class ComponentRegistry;
class Engine;
class EngineSystem;

void addAudioComponents(ComponentRegistry& components);
std::unique_ptr<EngineSystem> createAudioSystem(Engine& engine);

}  // namespace eng
