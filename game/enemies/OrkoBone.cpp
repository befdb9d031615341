/*
 * Pushes a bone sideways at constant speed and removes it on the Ground layer or out of range.
 * Start has to run first, as it stores the body and the point the range is measured from.
 */
#include "game/enemies/OrkoBone.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void OrkoBone::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("boneSpeed", &OrkoBone::boneSpeed)("destroyDistance", &OrkoBone::destroyDistance)(
        "boneDirection", &OrkoBone::boneDirection);
}

void OrkoBone::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
    fireStartPos = transform().position();
    // Whirrs as it flies, only with the effects switched on.
    if (auto* whirr = GetComponent<eng::AudioSource>()) {
        if (GameManager::Audio::isMusicOn) whirr->Play();
        else whirr->Stop();
    }
}

void OrkoBone::Update() {
    if (freeze) return;
    // Keeps the vertical speed so that gravity can act. The default values give 6 * -1 = -6, a
    // flight to the left.
    if (rb) rb->setVelocity({boneSpeed * boneDirection, rb->velocity().y});
    // The fall counts as well: 8 across and 7 down is about 10.6, beyond the default 10.
    if (eng::Vec3::Distance(fireStartPos, transform().position()) > destroyDistance) scene().Destroy(&gameObject());
}

void OrkoBone::OnTriggerEnter2D(eng::Collider2D& other) {
    if (other.gameObject().layer == eng::Layers::NameToLayer("Ground")) scene().Destroy(&gameObject());
}

}  // namespace game

