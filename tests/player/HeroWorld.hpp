#pragma once
// A small level built in code around the shipped hero template: tile ground
// with slopes, the real physics, a fixed frame time of 1/60 s.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"
#include "support/TestEngine.hpp"

namespace herotest {

using Cell = std::vector<eng::Vec2>;

struct HeroWorld {
    test::TestEngine engine;
    eng::GameObject* hero = nullptr;
    game::PlayerController* pc = nullptr;
    game::Player* player = nullptr;

    explicit HeroWorld(int levelTime = 0) {
        GameManager::Level::levelTime = levelTime;
        engine->beginScene(nlohmann::json{{"gravity", {0, -9.81}}});
    }
    ~HeroWorld() { GameManager::Level::levelTime = 0; }

    eng::Scene& scene() { return engine.scene(); }

    // Solid cells on the "Ground" layer; each cell a convex CCW polygon.
    eng::GameObject* ground(const std::vector<Cell>& cells, const std::string& name = "Ground") {
        eng::GameObject* o = scene().CreateObject(name);
        o->layer = eng::Layers::NameToLayer("Ground");
        o->AddComponent<eng::TilemapCollider2D>()->setCells(cells);
        return o;
    }
    // Unit squares from x0 to x1 (exclusive) with their top at y.
    static void row(std::vector<Cell>& cells, int x0, int x1, float y) {
        for (int x = x0; x < x1; ++x)
            cells.push_back({{float(x), y - 1}, {float(x + 1), y - 1}, {float(x + 1), y}, {float(x), y}});
    }
    eng::GameObject* flatGround(int x0 = -20, int x1 = 40, float y = 0) {
        std::vector<Cell> cells;
        row(cells, x0, x1, y);
        return ground(cells);
    }

    eng::GameObject* spawnHero(eng::Vec2 at) {
        auto prefab = eng::PrefabRef{engine->assets().prefab("prefabs/player/Hero.json")};
        hero = scene().Instantiate(prefab, eng::Vec3{at.x, at.y, 0}, eng::Quat::identity());
        pc = hero->GetComponent<game::PlayerController>();
        player = hero->GetComponent<game::Player>();
        return hero;
    }
    // Hero placed on the ground and settled.
    void standingHero(eng::Vec2 at) {
        spawnHero(at);
        frames(30);
    }

    void frames(int n) { engine.frames(n); }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }
    eng::Vec3 pos() const { return hero->transform.position(); }
    eng::Rigidbody2D& rb() const { return *hero->GetComponent<eng::Rigidbody2D>(); }

    int countNamed(const std::string& name) const {
        int n = 0;
        for (auto* t : engine_scene_roots())
            n += countIn(*t, name);
        return n;
    }

private:
    const std::vector<eng::Transform*>& engine_scene_roots() const {
        return const_cast<test::TestEngine&>(engine).scene().rootTransforms();
    }
    static int countIn(eng::Transform& t, const std::string& name) {
        int n = (t.gameObject().name == name && !t.gameObject().isDestroying()) ? 1 : 0;
        for (auto* c : t.children()) n += countIn(*c, name);
        return n;
    }
};

// Highest point the hero's feet reach over `frames` frames.
inline float apexOver(HeroWorld& w, int frames) {
    float top = w.pos().y;
    for (int i = 0; i < frames; ++i) {
        w.frames(1);
        top = std::max(top, w.pos().y);
    }
    return top;
}

}  // namespace herotest
