#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
}

namespace game {

class Player;
class PlayerController;

// A sticky net left by a spider: the hero who steps into it walks slowly and
// cannot jump until the net is gone. It fades after its lifetime.
class SpiderNet : public eng::Component {
public:
    float netLifeTime = 6;
    float slowSpeed = 0.1f;  // the hero's walking speed while the net holds him

    eng::Ref<PlayerController> playerController;
    eng::Ref<Player> player;
    eng::Ref<eng::Animator> anim;
    bool isNetHiding = false;
    bool isPlayerOnThisNet = false;

    // Lets the hero go (also callable from an animation).
    void ResetPlayerMovement();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    void OnDestroy() override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
