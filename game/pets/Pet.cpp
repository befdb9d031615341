/*
 * Moves the pet in a straight line towards a point above the hero at petSpeed, keeping it at z 0.
 * Its facing follows the controller's playerFlip event, listened to only while the component is
 * enabled.
 */
#include "game/pets/Pet.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

void Pet::Fields(eng::FieldSet& f) { f("petSpeed", &Pet::petSpeed); }

void Pet::OnEnable() { subscriptions_ += PlayerController::playerFlip.Listen([this](bool right) { FlipPet(right); }); }

void Pet::Start() {
    playerPetPos = scene().FindWithTag("Player");
    // Face the hero's way from the start, not only from his next turn.
    if (playerPetPos)
        if (auto* pc = playerPetPos->GetComponent<PlayerController>()) FlipPet(pc->facingRight);
}

void Pet::OnDisable() { subscriptions_.clear(); }

void Pet::Update() {
    if (!playerPetPos) return;
    eng::Vec3 at = transform().position();
    eng::Vec3 hero = playerPetPos->transform.position();
    if (eng::Vec3::Distance(at, hero) <= 0.1f) return;
    eng::Vec3 target{hero.x, hero.y + kAboveHero, 0};
    eng::Vec3 d = target - at;
    d.z = 0;
    float step = time().deltaTime() * petSpeed;
    float len = d.magnitude();
    // Snapping to the target when it is within one step prevents overshooting, and dividing by
    // zero when len is 0. At speed 6 a 0.02 s frame gives a step of 0.12, a fifth of a 0.6
    // distance.
    eng::Vec3 next = len <= step ? target : at + d * (step / len);
    next.z = 0;
    transform().setPosition(next);
}

void Pet::FlipPet(bool right) { transform().setLocalEulerAngles({0, right ? 0.0f : 180.0f, 0}); }

}  // namespace game

