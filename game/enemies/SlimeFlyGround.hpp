#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"

namespace eng {
class Animator;
}

namespace game {

class Player;
class PlayerController;

// A slime puddle: the hero standing in it walks slowly and cannot jump; it
// lets him go as soon as he steps out, and dries up after its lifetime.
class SlimeFlyGround : public eng::Component {
public:
    float slimeLifeTime = 6;
    float slowSpeed = 1;  // the hero's walking speed in the slime

    eng::Ref<PlayerController> playerController;
    eng::Ref<Player> player;
    eng::Ref<eng::Animator> anim;
    bool isSlimeHiding = false;
    bool isPlayerOnThisSlime = false;

    // Lets the hero go (also callable from an animation).
    void ResetPlayerMovement();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;
    void OnDestroy() override;

    static void Fields(eng::FieldSet& f);

private:
    bool IsHeroBody(const eng::Collider2D& other) const;
    int heroCollidersInside_ = 0;
};

}  // namespace game
