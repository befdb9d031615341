#pragma once
// Hazards and creatures from their shipped templates in a small world of
// code-built ground around the real hero.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "tests/player/HeroWorld.hpp"

namespace hazardtest {

struct HazardWorld : herotest::HeroWorld {
    eng::PrefabRef prefab(const std::string& name) {
        return eng::PrefabRef{engine->assets().prefab("prefabs/enemies/" + name + ".json")};
    }
    eng::GameObject* place(const std::string& name, eng::Vec3 at, float degrees = 0) {
        return scene().Instantiate(prefab(name), at, eng::Quat::Euler(0, 0, degrees));
    }
    template <class T>
    T* placed(const std::string& name, eng::Vec3 at, float degrees = 0) {
        return place(name, at, degrees)->GetComponentInChildren<T>();
    }
    // Plain marker objects, as a Tiled polyline's vertices become.
    std::vector<eng::Ref<eng::GameObject>> path(const std::vector<eng::Vec3>& points) {
        std::vector<eng::Ref<eng::GameObject>> out;
        eng::GameObject* line = scene().CreateObject("Path");
        for (size_t i = 0; i < points.size(); ++i) {
            eng::GameObject* p = scene().CreateObject(std::to_string(i));
            p->transform.SetParent(&line->transform);
            p->transform.setPosition(points[i]);
            out.push_back(p);
        }
        return out;
    }
    eng::NullAudioDevice& audio() { return *eng::AudioSystem::of(*engine)->nullDevice(); }
    void withSounds() { scene().Instantiate(eng::PrefabRef{engine->assets().prefab("prefabs/core/SoundManager.json")}); }
};

// Counts the lives the hero loses while it lives.
struct LifeCounter {
    int lost = 0;
    eng::Subscription listening = game::PlayerEnemyCollision::PlayerLostLife.Listen([this] { ++lost; });
};

}  // namespace hazardtest
