#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"

namespace game {

class Player;
class PlayerController;

// Plain ground: tells the hero's controller he stands on ground while he
// touches it, and on nothing once he has left it.
class Ground : public eng::Component {
public:
    eng::Ref<Player> player;
    eng::Ref<PlayerController> playerController;

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void OnDisable() override { contacts_.Clear(); }


private:
    HeroContacts contacts_;
};

}  // namespace game
