#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

class Player;
class PlayerController;

// A lift going up and down between two marks; the hero stands on it and is
// carried by the contact itself.
class VerticalPlatform : public eng::Component {
public:
    float speed = 4;
    eng::Ref<eng::GameObject> posA, posB;  // upper and lower turning marks
    // The marks drawn as one line in the map: its highest and lowest points.
    std::vector<eng::Ref<eng::GameObject>> marks;
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<Player> player;
    eng::Ref<PlayerController> playerController;
    bool moveUp = true;
    float platformHeight = 0;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void OnDisable() override;

    static void Fields(eng::FieldSet& f);

private:
    void TryStand(const eng::Collision2D& collision);
    void TurnBackOverHero(const eng::Collision2D& collision);
    HeroContacts contacts_;
    bool carrying_ = false;
};

}  // namespace game
