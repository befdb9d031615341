#pragma once
// A small level around the shipped hero: flat ground, the real physics and
// runtime, a fixed frame time, saves in a scratch folder and analytics kept
// in memory.
#include <memory>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/platform/Analytics.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SaveFileSystem.hpp"
#include "tests/player/HeroWorld.hpp"

namespace leveltest {

struct LevelWorld : herotest::HeroWorld {
    std::shared_ptr<eng::MemoryAnalytics> analytics = std::make_shared<eng::MemoryAnalytics>();

    explicit LevelWorld(int level = 1) {
        GameManager::Reset();
        SaveFileSystem::SetSyncMode(eng::SyncMode::Immediate);
        engine->provide<eng::AnalyticsService>(analytics);
        GameManager::EnsureInitialized();
        GameManager::Level::level = level;
        GameManager::totalNormalLevels = 30;
    }
    ~LevelWorld() { GameManager::Reset(); }

    eng::PrefabRef prefab(const std::string& p) { return eng::PrefabRef{engine->assets().prefab(p)}; }
    eng::GameObject* place(const std::string& p, eng::Vec2 at) {
        return scene().Instantiate(prefab(p), eng::Vec3{at.x, at.y, 0}, eng::Quat::identity());
    }
    // Whether an object is still part of the level (not destroyed).
    static bool alive(const eng::Ref<eng::GameObject>& o) { return o && !o->isDestroying(); }

    int eventsNamed(const std::string& name) const {
        int n = 0;
        for (auto& e : analytics->events) n += e.name == name;
        return n;
    }
};

// Counts raises of a class-wide event while it lives.
template <class... A>
struct Counter {
    int count = 0;
    eng::Subscription listening;
    explicit Counter(eng::Event<A...>& e) : listening(e.Listen([this](A...) { ++count; })) {}
};

}  // namespace leveltest
