#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

// Marks everything that hurts the hero; holds the freeze shared by all enemies.
class Enemy : public eng::Component {
public:
    bool catchable = false;
    bool destroyParent = false;
    bool freeze = false;
    // How a catchable enemy looks inside the capture bubble.
    eng::Sprite trappedSprite;

    // A flag and a stopped animation: the body keeps whatever physics gives it.
    void Freeze();
    void UnFreeze();
    // The sweep of every enemy on an active object of the scene (a switched-off
    // component on an active object counts too).
    static void FreezeAll(eng::Scene& scene);
    static void UnFreezeAll(eng::Scene& scene);

    // Catches up with a freeze power-up that swept the scene while this enemy
    // was inactive (captured in a bubble). Subclasses may replace it.
    void OnEnable() override;

    static void Fields(eng::FieldSet& f);

private:
    void SetAnimatorEnabled(bool on);
};

}  // namespace game
