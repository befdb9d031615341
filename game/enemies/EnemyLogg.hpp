#pragma once
#include <span>

#include "engine/core/Layers.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyBase.hpp"

namespace eng {
class Animator;
class Rigidbody2D;
}  // namespace eng

namespace game {

// A log that runs its floor and now and then stops to look up; it can only
// be caught while it runs.
class EnemyLogg : public Enemy {
public:
    enum class LoggState { RUN = 0, LOOKUP = 1 };

    float speed = 2;
    eng::Ref<eng::GameObject> groundDetection;
    eng::LayerMask turnLayerMask;

    float lookUpSeconds = 0;
    float runSeconds = 0;
    LoggState currentLoggState = LoggState::RUN;
    float moveInput = -1;
    float defaultLookUpSeconds = 3.5f;
    float defaultRunSeconds = 0;
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::Rigidbody2D> rb;

    void Flip();

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);

private:
    void SetRunning(bool running);
    Footing footing_;
};

std::span<const char* const> enumNames(EnemyLogg::LoggState);

}  // namespace game
