#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/level/HeroContacts.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

class Player;

// What both conveyors share: standing on one hands the hero's movement to
// the conveyor's fixed speeds; stepping off gives him back his own speed.
class SlidePlatform : public eng::Component {
public:
    eng::Ref<PlayerController> playerController;
    eng::Ref<Player> player;
    float defPlayerSpeed = 0;
    bool isPlayerOnThisPlatform = false;

    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionStay2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;
    void OnDisable() override;

    static void Fields(eng::FieldSet&) {}

protected:
    explicit SlidePlatform(PlayerController::PlayerGroundType pushes) : pushes_(pushes) {}

private:
    void StepOff();
    void TryStand(const eng::Collision2D& collision);
    PlayerController::PlayerGroundType pushes_;
    HeroContacts contacts_;
};

// Pushes the hero left.
class SlidePlatformLeft : public SlidePlatform {
public:
    SlidePlatformLeft() : SlidePlatform(PlayerController::PlayerGroundType::PLATFORM_SLIDE_LEFT) {}
};

// Pushes the hero right.
class SlidePlatformRight : public SlidePlatform {
public:
    SlidePlatformRight() : SlidePlatform(PlayerController::PlayerGroundType::PLATFORM_SLIDE_RIGHT) {}
};

}  // namespace game
