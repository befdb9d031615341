#include "engine/platform/GamingServices.hpp"
#include "engine/platform/PlatformModule.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace eng {

void DesktopGamingServices::InitializeAsync(const InitializationOptions& options, std::function<void()> completed) {
    if (options.environmentName.empty()) throw GamingServicesError("gaming services need an environment name");
    environment_ = options.environmentName;
    log::info("Gaming services: initialising in environment " + environment_);
    // Finished on the next poll, as a platform task would be, never inside the caller.
    pending_.push_back(std::move(completed));
}

void DesktopGamingServices::Poll() {
    if (pending_.empty()) return;
    initialized_ = true;
    auto done = std::move(pending_);
    pending_.clear();
    for (auto& fn : done)
        if (fn) fn();
}

namespace {
struct GamingServicesProvider : EngineSystem {
    explicit GamingServicesProvider(Engine& e) : engine(e) {
        e.provide<GamingServices>(std::make_shared<DesktopGamingServices>());
    }
    // Whatever implementation is provided now (tests replace it) gets its turn.
    void beginFrame() override {
        if (auto* s = engine.service<GamingServices>()) s->Poll();
    }
    Engine& engine;
};
}  // namespace

std::unique_ptr<EngineSystem> createGamingServicesSystem(Engine& e) { return std::make_unique<GamingServicesProvider>(e); }

}  // namespace eng
