#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"

namespace game {

class Player;
class PlayerController;

// The thorny floor at the bottom of a pit. Every physics step the hero stands
// in it unshielded costs a life (the HUD takes it); while lives remain he gets
// the shield, so he can jump out unharmed.
class FallZone : public eng::Component {
public:
    using OnPlayerLostLife = eng::Event<>::Handler;
    static inline eng::Event<> PlayerLostLife;

    eng::Ref<Player> player;
    eng::Ref<PlayerController> playerController;

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void FixedUpdate() override;
    void OnDisable() override { contacts_.Clear(); }

private:
    HeroContacts contacts_;
};

}  // namespace game
