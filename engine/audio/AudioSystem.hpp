#pragma once
#include <atomic>
#include <memory>
#include <thread>
#include <string_view>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Engine.hpp"

namespace eng {

// The engine's sound: the clips of data/audio (read, and for a real sound card
// rendered, when the engine starts) and the device they play on. Headless
// engines, and windowed ones on a machine without sound, get the null device.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    static AudioSystem* of(const Engine& engine) { return engine.system<AudioSystem>(); }

    ClipLibrary& clips() { return *library_; }
    AudioClipRef clip(std::string_view name) const { return library_->find(name); }
    AudioDevice& device() { return *device_; }
    // The null device, or nullptr when a sound card is in use.
    NullAudioDevice* nullDevice() { return dynamic_cast<NullAudioDevice*>(device_.get()); }
    // Seconds the start-up rendering took (0 when nothing was rendered, or while it still runs).
    double startupRenderSeconds() const { return renderSeconds_; }

    void beginFrame() override;
    void applicationPaused(bool paused) override;

private:
    const Time& time_;
    ClipLibrary* library_;
    std::unique_ptr<AudioDevice> device_;
    std::atomic<double> renderSeconds_{0};
    std::thread warmUp_;  // renders and converts the clips while the first frames run
};

}  // namespace eng
