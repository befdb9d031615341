/*
 * Puts enemy prefabs into the hero's test world, fires bubbles at them and freezes or thaws them.
 * Placing goes through place(), on which placeEnemy() and shoot() build. Freezing goes through one
 * controller, which the world creates when it is first needed.
 */
#pragma once
// The shipped enemy templates on a small stage built in code.
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/core/Scene.hpp"
#include "game/enemies/EnemyInBubble.hpp"
#include "game/enemies/GameEnemyControler.hpp"
#include "game/player/BubbleFire.hpp"
#include "tests/player/HeroWorld.hpp"

namespace enemytest {

using herotest::Cell;

struct KindsWorld : herotest::HeroWorld {
    eng::PrefabRef prefab(const std::string& p) { return eng::PrefabRef{engine->assets().prefab(p)}; }

    // A template's root placed at `at`.
    eng::GameObject* place(const std::string& path, eng::Vec2 at) {
        return scene().Instantiate(prefab(path), eng::Vec3{at.x, at.y, 0}, eng::Quat::identity());
    }
    template <class T>
    T* placeEnemy(const std::string& path, eng::Vec2 at) {
        // Searches below the root too, because an enemy's component may sit on a child of its
        // container.
        return place(path, at)->GetComponentInChildren<T>();
    }
    template <class T>
    int count() const {
        return int(const_cast<KindsWorld*>(this)->scene().FindObjectsOfType<T>().size());
    }

    // Sets the shot up before its first frame. Speed 8 over a distance of 8 gives about one second
    // of flight.
    game::BubbleFire* shoot(eng::Vec2 from, float direction, float power = 5) {
        auto* shot = place("prefabs/player/Bubble.json", from)->GetComponent<game::BubbleFire>();
        shot->direction = direction;
        shot->fireDestroyDistance = 8;
        shot->enemyInBubblePowerTime = power;
        shot->speed = 8;
        return shot;
    }

    void freezeAll() { controller()->PauseLevelObjects(); }
    void unfreezeAll() { controller()->ResumeLevelObjects(); }

    // A wall of solid ground from x0 to x0 + 1, `height` tall, on top of flat ground.
    static void wall(std::vector<Cell>& cells, int x0, int height) {
        cells.push_back({{float(x0), 0}, {float(x0 + 1), 0}, {float(x0 + 1), float(height)}, {float(x0), float(height)}});
    }

private:
    game::GameEnemyControler* controller() {
        // Made on first use, so a world that never freezes holds no controller object.
        if (!controller_) controller_ = scene().CreateObject("Controller")->AddComponent<game::GameEnemyControler>();
        return controller_;
    }
    game::GameEnemyControler* controller_ = nullptr;
};

// Reads false both for an unset flag and for an object without an Animator.
inline bool animBool(eng::Component* c, const char* name) {
    auto* a = c->GetComponent<eng::Animator>();
    return a && a->GetBool(name);
}

}  // namespace enemytest
