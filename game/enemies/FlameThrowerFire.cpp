/*
 * Flies a flame along one axis that is read once from the object's rotation. Start records the
 * body, the starting point and the direction, and Update relies on all three. The flight ends at
 * the first touch of the Ground layer or beyond destroyDistance.
 */
#include "game/enemies/FlameThrowerFire.hpp"

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/GameManager.hpp"

namespace game {

namespace {
// Listed in the order of the FireDirection values 0 to 3; reordering one without the other would
// mislabel directions.
constexpr const char* kDirectionNames[] = {"UP", "LEFT", "DOWN", "RIGHT"};
// A quarter turn read back from the rotation is off by float rounding.
constexpr float kAngleTolerance = 1e-3f;
}  // namespace

std::span<const char* const> enumNames(FlameThrowerFire::FireDirection) { return kDirectionNames; }

void FlameThrowerFire::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("fireSpeed", &FlameThrowerFire::fireSpeed)("destroyDistance", &FlameThrowerFire::destroyDistance);
}

FlameThrowerFire::FireDirection FlameThrowerFire::GetFireDirection() const {
    // fmod keeps the sign, so -90 stays -90 here and the next line makes it 270, which is RIGHT.
    float z = std::fmod(transform().eulerAngles().z, 360.0f);
    if (z < 0) z += 360;
    auto is = [z](float a) { return std::fabs(z - a) < kAngleTolerance; };
    if (is(90)) return FireDirection::LEFT;
    if (is(180)) return FireDirection::DOWN;
    if (is(270)) return FireDirection::RIGHT;
    // An angle of 359.9999 matches no case above and lands here, just as 0 does.
    return FireDirection::UP;
}

void FlameThrowerFire::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
    fireStartPos = transform().position();
    // Taken once, so turning the object later does not change its course.
    fireDirection = GetFireDirection();
    // Roars as it flies, only with the effects switched on.
    if (auto* roar = GetComponent<eng::AudioSource>()) {
        if (GameManager::Audio::isMusicOn) roar->Play();
        else roar->Stop();
    }
}

void FlameThrowerFire::Update() {
    if (freeze) return;  // keeps its velocity and is not tested against its range
    if (rb) {
        const eng::Vec2 v = rb->velocity();
        switch (fireDirection) {
            // Each case overwrites the axis of flight alone; the other component stays as physics
            // left it.
            case FireDirection::UP: rb->setVelocity({v.x, fireSpeed}); break;
            case FireDirection::LEFT: rb->setVelocity({-fireSpeed, v.y}); break;
            case FireDirection::DOWN: rb->setVelocity({v.x, -fireSpeed}); break;
            case FireDirection::RIGHT: rb->setVelocity({fireSpeed, v.y}); break;
        }
    }
    // Measured in a straight line from the start, so sideways drift counts towards the range too.
    if (eng::Vec3::Distance(transform().position(), fireStartPos) > destroyDistance) scene().Destroy(&gameObject());
}

void FlameThrowerFire::OnTriggerEnter2D(eng::Collider2D& other) {
    if (other.gameObject().layer == eng::Layers::NameToLayer("Ground")) scene().Destroy(&gameObject());
}

}  // namespace game

