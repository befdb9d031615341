/*
 * Declares how the platform folder plugs into an engine: one call registers component classes, one
 * provides the preferences store, and the create functions return systems the caller then owns.
 * EngineSystem is only forward declared here, so code that destroys a returned system needs its
 * full definition.
 */
#pragma once
// What engine/platform/ adds to an engine; app/Tamberlo.hpp lists it.
#include <memory>

namespace eng {

class ComponentRegistry;
class Engine;
class EngineSystem;

void addPlatformComponents(ComponentRegistry& components);
void providePreferences(Engine& engine);  // the preferences store of options().dataDir
std::unique_ptr<EngineSystem> createDurableWritesSystem(Engine& engine);
std::unique_ptr<EngineSystem> createAnalyticsSystem(Engine& engine);
std::unique_ptr<EngineSystem> createAdsSystem(Engine& engine);
std::unique_ptr<EngineSystem> createGamingServicesSystem(Engine& engine);
std::unique_ptr<EngineSystem> createNotificationsSystem(Engine& engine);
std::unique_ptr<EngineSystem> createReviewSystem(Engine& engine);
std::unique_ptr<EngineSystem> createCrashReportingSystem(Engine& engine);
std::unique_ptr<EngineSystem> createSocialServicesSystem(Engine& engine);

}  // namespace eng
