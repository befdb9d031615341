/*
 * Moves a platform round a circle and carries the hero as its child while he touches it. Update
 * places it from the current angle and then advances the angle. Collisions attach the hero and may
 * mark him grounded; Release undoes both, after the last contact or when the platform is disabled.
 */
#include "game/level/CirclePlatform.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/level/PlatformRules.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

namespace {
constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;
}

void CirclePlatform::Fields(eng::FieldSet& f) {
    f("rotationCenter", &CirclePlatform::rotationCenter)("rotationRadius", &CirclePlatform::rotationRadius)(
        "angularSpeed", &CirclePlatform::angularSpeed)("angle", &CirclePlatform::angle);
}

eng::Vec2 CirclePlatform::OrbitPoint(eng::Vec2 centre, float radius, float a) {
    return {centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius};
}

// fmod keeps the sign, so a negative result is lifted by one turn: 0.1 - 0.2 = -0.1 becomes about
// 6.183.
float CirclePlatform::Advance(float a, float speed, float dt) {
    a = std::fmod(a + dt * speed, kFullTurn);
    return a < 0 ? a + kFullTurn : a;
}

void CirclePlatform::Start() {
    // Placed away from its centre, the platform starts where it was put;
    // without a centre it circles the point where it was put.
    startCentre_ = transform().position().xy();
    if (rotationCenter) {
        eng::Vec2 d = transform().position().xy() - rotationCenter->transform.position().xy();
        // Takes only the direction from the placement; rotationRadius still sets the distance. An
        // offset of (0, -3) gives -1.571, which the zero step wraps to 4.712. On the centre itself
        // there is no direction, so the configured angle stays.
        if (d.magnitude() > 1e-3f) angle = Advance(std::atan2(d.y, d.x), 0, 0);
    }
}

void CirclePlatform::Update() {
    // Read anew each frame, so a moving centre takes the orbit with it.
    const eng::Vec2 centre = rotationCenter ? rotationCenter->transform.position().xy() : startCentre_;
    eng::Vec2 p = OrbitPoint(centre, rotationRadius, angle);
    posX = p.x;
    posY = p.y;
    transform().setPosition({posX, posY, 0});
    // Advanced after placing, so the first update shows the starting angle.
    angle = Advance(angle, angularSpeed, time().deltaTime());
}

void CirclePlatform::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player") || !collision.collider) return;
    contacts_.Enter(*collision.collider);
    rider_ = collision.gameObject;
    rider_->transform.SetParent(&transform(), true);
    // Standing on top he counts as grounded (his jumps come back), though
    // what he stands on stays as it was.
    auto* pc = rider_->GetComponentInParent<PlayerController>();
    // Touching the side or underside still attaches him but does not ground him, nor does landing
    // inside a fly bubble.
    if (pc && PlatformRules::LandedOnTop(collision) &&
        pc->groundType != PlayerController::PlayerGroundType::IN_FLY_BUBBLE) {
        pc->isGroiundedOnPlatform = true;
        grounded_ = pc;
    }
}

void CirclePlatform::OnCollisionExit2D(const eng::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player") || !collision.collider) return;
    if (contacts_.Exit(*collision.collider)) Release();
}

// The hero never goes down with the platform.
void CirclePlatform::OnDisable() {
    Release();
    contacts_.Clear();
}

void CirclePlatform::Release() {
    // Detaches him only while he is still this platform's child; if something else has become his
    // parent, that stays.
    if (rider_ && rider_->transform.parent() == &transform()) rider_->transform.SetParent(nullptr, true);
    rider_ = nullptr;
    // The flag is cleared only if this platform set it.
    if (grounded_) grounded_->isGroiundedOnPlatform = false;
    grounded_ = nullptr;
}

}  // namespace game

