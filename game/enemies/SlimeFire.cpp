#include "game/enemies/SlimeFire.hpp"

#include "engine/core/Layers.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace game {

void SlimeFire::Fields(eng::FieldSet& f) {
    f("slimeFireSpeed", &SlimeFire::slimeFireSpeed)("flySlimePrifab", &SlimeFire::flySlimePrifab)(
        "maxFallDistance", &SlimeFire::maxFallDistance);
}

void SlimeFire::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
    startY_ = transform().position().y;
}

void SlimeFire::Update() {
    if (rb) rb->setVelocity({rb->velocity().x, -slimeFireSpeed});
    // Drops over a pit would otherwise pile up falling for ever below the level.
    if (startY_ - transform().position().y > maxFallDistance) scene().Destroy(&gameObject());
}

void SlimeFire::OnTriggerEnter2D(eng::Collider2D& other) {
    // Two ground colliders met in one step make one puddle, not two.
    if (landed_ || other.gameObject().layer != eng::Layers::NameToLayer("Ground")) return;
    landed_ = true;
    if (flySlimePrifab) {
        const eng::Vec3 p = transform().position();
        scene().Instantiate(flySlimePrifab, eng::Vec3{p.x, p.y - 0.6f, 0}, transform().rotation());
    }
    scene().Destroy(&gameObject());
}

}  // namespace game

