#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"

namespace game {

class Player;
class PlayerController;

// A body of water: the hero's controller knows while he is in it (and swims);
// jumping in splashes.
class Water : public eng::Component {
public:
    eng::Ref<PlayerController> playerController;

    void Start() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;
    void OnTriggerExit2D(eng::Collider2D& other) override;
    void OnDisable() override;

private:
    eng::Ref<Player> player_;
    HeroContacts contacts_;
};

}  // namespace game
