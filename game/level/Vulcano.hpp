#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

namespace eng {
class BoxCollider2D;
class Collider2D;
}  // namespace eng

namespace game {

class Player;
class PlayerController;

// A volcano vent: stepping into its plume catches the hero in a flying bubble
// that carries him up. An enemy's hit pops a bubble the vent made.
class Vulcano : public eng::Component {
public:
    eng::Ref<eng::BoxCollider2D> boxCollider;
    eng::Ref<PlayerController> playerController;
    eng::Ref<Player> player;

    void PlayerPopBaloon();
    void PlayerLostLife();
    eng::Routine EnableCollision(float delay);

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    static void Fields(eng::FieldSet& f);

private:
    eng::Subscriptions subscriptions_;
    void Subscribe();
    bool InFlyingBubble() const;
    bool started_ = false;
    bool subscribed_ = false;
    bool heroCaught_ = false;  // the hero's current bubble came from this vent
};

}  // namespace game
