#pragma once
#include <span>

#include "engine/core/Layers.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyBase.hpp"

namespace eng {
class Animator;
class Rigidbody2D;
}  // namespace eng

namespace game {

// An orc that walks its floor and every few seconds stops to throw a bone.
class EnemyOrko : public Enemy {
public:
    enum class OrkoState { RUN = 0, FIRE = 1 };

    float speed = 1.5f;
    eng::Ref<eng::GameObject> groundDetection;
    eng::LayerMask turnLayerMask;
    eng::PrefabRef bonePrifab;
    eng::Ref<eng::GameObject> boneFirePos;
    float boneSpeedTime = 6;
    float boneDestroyDistance = 10;

    float fireAfterSeconds = 0;
    OrkoState currentOrcoState = OrkoState::RUN;
    float moveInput = -1;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Rigidbody2D> rb;

    static float GetRandomFireAfterSeconds();
    void Flip();
    // Animation events of the throw.
    void OnFireBoneAnimation();
    void OnFireAnimationEnd();

    void Start() override;
    // Every activation (level start, release from a bubble) starts a fresh run;
    // this replaces the shared catch-up with a running freeze.
    void OnEnable() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

private:
    Footing footing_;
};

std::span<const char* const> enumNames(EnemyOrko::OrkoState);

}  // namespace game
