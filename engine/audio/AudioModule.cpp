#include "engine/audio/AudioModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioSource.hpp"

namespace eng {

// Every component class of this folder, under the name designer data uses.
void addAudioComponents(ComponentRegistry& components) {
    components.add<AudioSource>("AudioSource");
}

std::unique_ptr<EngineSystem> createAudioSystem(Engine& engine) { return std::make_unique<AudioSystem>(engine); }

}  // namespace eng
