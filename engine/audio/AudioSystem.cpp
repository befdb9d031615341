#include "engine/audio/AudioSystem.hpp"

#include <chrono>
#include <thread>

#include "engine/audio/MixerAudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng {

AudioSystem::AudioSystem(Engine& engine) : library_(&ClipLibrary::forDataRoot(engine.assets().root())) {
    library_->refresh();  // a bad definition stops the start with its LoadError
    if (!engine.headless()) {
        std::string error;
        auto mixer = MixerAudioDevice::open(error);
        if (mixer) {
            // Rendering up front keeps the first jump from waiting for its samples.
            auto t0 = std::chrono::steady_clock::now();
            library_->renderAll(std::max(1u, std::thread::hardware_concurrency()));
            for (const AudioClipRef& c : library_->all()) mixer->prepare(c.clip);
            renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            log::info("audio: " + std::to_string(library_->all().size()) + " clips ready in " +
                      std::to_string(int(renderSeconds_ * 1000)) + " ms");
            device_ = std::move(mixer);
        } else {
            log::error("audio: no sound output (" + error + "); playing silently");
        }
    }
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::beginFrame() { device_->advance(Time::deltaTime()); }

void AudioSystem::applicationPaused(bool paused) { device_->pauseAll(paused); }

}  // namespace eng
