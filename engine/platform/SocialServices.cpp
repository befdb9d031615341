/*
 * Provides the social SDK and push messaging services, with recording versions for headless runs
 * and logging ones otherwise. Init() only queues its completion, and the provider's beginFrame()
 * calls Poll() to run it, so initialisation finishes on a later poll and not inside the call.
 */
#include "engine/platform/SocialServices.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/PlatformModule.hpp"

namespace eng {

void SocialSdk::Poll() {
    if (pending_.empty()) return;
    // Taking the queue out first lets a callback call Init() again without changing the vector
    // being walked.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& fn : due) fn();
}

void MemorySocialSdk::Init(std::function<void()> done) {
    ++inits;
    pending_.push_back([this, done = std::move(done)] {
        // Set before the callback runs, so code in `done` already sees IsInitialized() return
        // true.
        initialized_ = true;
        if (done) done();
    });
}

void DesktopSocialSdk::Init(std::function<void()> done) {
    log::info("Social SDK: initialising");
    pending_.push_back([this, done = std::move(done)] {
        initialized_ = true;
        log::info("Social SDK: initialised");
        if (done) done();
    });
}

void DesktopSocialSdk::ActivateApp() {
    log::info("Social SDK: app activated");
    if (report_) report_();
}

void DesktopPushMessaging::Subscribed(const char* event) {
    log::info(std::string("Push messages: subscribed to ") + event + " (no push server on the desktop)");
}

namespace {
struct SocialServicesProvider : EngineSystem {
    explicit SocialServicesProvider(Engine& e) : engine(e) {
        if (e.options().headless) {
            e.provide<SocialSdk>(std::make_shared<MemorySocialSdk>());
            e.provide<PushMessaging>(std::make_shared<PushMessaging>());
            return;
        }
        Engine* engine = &e;
        // Analytics is looked up at each activation rather than here, so it may be provided later;
        // without it the event is dropped. The lambda keeps a plain pointer, so the engine must
        // outlive its use.
        e.provide<SocialSdk>(std::make_shared<DesktopSocialSdk>([engine] {
            if (auto* analytics = engine->service<AnalyticsService>()) analytics->LogEvent("app_activated", {});
        }));
        e.provide<PushMessaging>(std::make_shared<DesktopPushMessaging>());
    }
    void beginFrame() override {
        if (auto* s = engine.service<SocialSdk>()) s->Poll();
    }
    Engine& engine;
};
}  // namespace

std::unique_ptr<EngineSystem> createSocialServicesSystem(Engine& e) {
    return std::make_unique<SocialServicesProvider>(e);
}

}  // namespace eng
