#pragma once
#include "engine/anim/AnimModule.hpp"
#include "engine/assets/AssetsModule.hpp"
#include "engine/audio/AudioModule.hpp"
#include "engine/core/EngineDefinition.hpp"
#include "engine/input/InputModule.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/platform/PlatformModule.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/cards/CardsModule.hpp"
#include "game/core/CoreModule.hpp"
#include "game/enemies/EnemiesModule.hpp"
#include "game/level/LevelModule.hpp"
#include "game/pets/PetsModule.hpp"
#include "game/player/PlayerModule.hpp"
#include "game/services/ServicesModule.hpp"
#include "game/ui/level/LevelUiModule.hpp"
#include "game/ui/meta/MetaUiModule.hpp"

namespace app {

// What the game is made of, in order. The app, the tests and the
// benchmarks all build their engines from this one definition.
inline eng::EngineDefinition definition() {
    eng::EngineDefinition d;
    // The component classes designer data may name, one module per folder.
    d.components = {
        eng::addAnimComponents,     eng::addAudioComponents,   eng::addPhysicsComponents,
        eng::addPlatformComponents, eng::addRenderComponents,  eng::addTileComponents,
        eng::addUiComponents,       game::addCardComponents,   game::addCoreComponents,
        game::addEnemyComponents,   game::addLevelComponents,  game::addLevelUiComponents,
        game::addMetaUiComponents,  game::addPetComponents,    game::addPlayerComponents,
        game::addServiceComponents,
    };
    // Services and start-up steps, in order, before any system or scene.
    d.services = {
        {"preferences", eng::providePreferences},
        {"catalogues", game::checkCatalogues},
        {"game state", game::startGameState},
    };
    // Systems, in the order they are called at each point of the frame.
    d.systems = {
        {"durable writes", eng::createDurableWritesSystem},
        {"input", eng::createInputSystem},
        {"analytics", eng::createAnalyticsSystem},
        {"ads", eng::createAdsSystem},
        {"gaming services", eng::createGamingServicesSystem},
        {"notifications", eng::createNotificationsSystem},
        {"review", eng::createReviewSystem},
        {"crash reports", eng::createCrashReportingSystem},
        {"social services", eng::createSocialServicesSystem},
        {"physics", eng::createPhysicsSystem},
        {"animation", eng::createAnimationSystem},
        {"audio", eng::createAudioSystem},
        {"ui", eng::createUiSystem},
        {"render", eng::createRenderSystem},
    };
    // Where scenes come from besides data/scenes/*.json.
    d.sceneSources = {eng::tiledLevels(), eng::tiledScenes()};
    return d;
}

}  // namespace app
