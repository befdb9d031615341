#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"
#include "game/player/PlayerController.hpp"

namespace eng {
class Rigidbody2D;
}

namespace game {

class Player;

// What the wooden platforms share: they report the hero standing on them,
// as plain ground or as the spiked platform.
class StandingPlatform : public eng::Component {
public:
    eng::Ref<Player> player;
    eng::Ref<PlayerController> playerController;

    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void OnDisable() override;

protected:
    explicit StandingPlatform(PlayerController::PlayerGroundType reports) : reports_(reports) {}

private:
    void TryStand(const eng::Collision2D& collision);
    PlayerController::PlayerGroundType reports_;
    bool standing_ = false;
    HeroContacts contacts_;
};

// A plain wooden platform: the hero stands on it as on ground.
class WoodPlatform : public StandingPlatform {
public:
    eng::Ref<eng::Rigidbody2D> rb;

    WoodPlatform() : StandingPlatform(PlayerController::PlayerGroundType::GROUND) {}
    void Start() override;
};

// The wooden base the rising spikes sit on.
class WoodenSpikesPlatform : public StandingPlatform {
public:
    WoodenSpikesPlatform() : StandingPlatform(PlayerController::PlayerGroundType::PLATFORM_WOODEN_SPIKES) {}
};

}  // namespace game
