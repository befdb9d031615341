#include "engine/audio/AudioSystem.hpp"

#include <chrono>
#include <thread>

#include "engine/audio/MixerAudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace eng {

AudioSystem::AudioSystem(Engine& engine) : time_(engine.time()), library_(&ClipLibrary::forDataRoot(engine.assets().root())) {
    library_->refresh();  // a bad definition stops the start with its LoadError
    if (!engine.headless()) {
        std::string error;
        auto mixer = MixerAudioDevice::open(error);
        if (mixer) {
            // Rendered up front so the first jump does not wait for its
            // samples, but beside the main thread: the first frames do not
            // wait for the music either (it starts when it is ready).
            MixerAudioDevice* m = mixer.get();
            m->setWarming(true);
            warmUp_ = std::thread([this, m] {
                auto t0 = std::chrono::steady_clock::now();
                const unsigned threads = std::max(2u, std::thread::hardware_concurrency() / 2);
                library_->renderAll(threads, [m](const AudioClipRef& c) { m->prepare(c.clip); });
                const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                renderSeconds_ = took;
                m->setWarming(false);
                log::info("audio: " + std::to_string(library_->all().size()) + " clips ready in " +
                          std::to_string(int(took * 1000)) + " ms");
            });
            device_ = std::move(mixer);
        } else {
            log::error("audio: no sound output (" + error + "); playing silently");
        }
    }
    if (!device_) device_ = std::make_unique<NullAudioDevice>(engine.time());
}

AudioSystem::~AudioSystem() {
    if (warmUp_.joinable()) warmUp_.join();
}

void AudioSystem::beginFrame() { device_->advance(time_.deltaTime()); }

void AudioSystem::applicationPaused(bool paused) { device_->pauseAll(paused); }

}  // namespace eng
