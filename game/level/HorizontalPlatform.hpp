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

// A platform shuttling left and right between two marks. A hero standing
// still on it rides along (it hands him its velocity); walking, his own
// speed applies.
class HorizontalPlatform : public eng::Component {
public:
    float speed = 2;
    eng::Ref<eng::GameObject> posA, posB;  // left and right turning marks
    // The marks drawn as one line in the map: its leftmost and rightmost points.
    std::vector<eng::Ref<eng::GameObject>> marks;
    eng::Ref<eng::Rigidbody2D> rb;
    eng::Ref<Player> player;
    eng::Ref<PlayerController> playerController;
    bool moveRight = true;
    float platformWidth = 0;
    bool isPlayerOnThisPlatform = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void OnDisable() override;

    static void Fields(eng::FieldSet& f);

private:
    void TryStand(const eng::Collision2D& collision);
    HeroContacts contacts_;
};

}  // namespace game
