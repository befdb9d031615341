/*
 * Runs a countdown in Update and, each time it expires, switches the spikes between up and down
 * through the parent's Animator, with a sound if music is on.
 */
#include "game/level/WoodenSpikes.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void WoodenSpikes::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("spikeChangeTimeSec", &WoodenSpikes::spikeChangeTimeSec);
}

void WoodenSpikes::Start() {
    isSpikeUp = false;
    currentSpikeChangeTime = spikeChangeTimeSec;
    eng::Transform* parent = transform().parent();
    anim = parent ? parent->gameObject().GetComponent<eng::Animator>() : nullptr;
    audioSource = GetComponent<eng::AudioSource>();
}

void WoodenSpikes::Update() {
    currentSpikeChangeTime -= time().deltaTime();
    if (currentSpikeChangeTime > 0) return;
    // isSpikeUp still holds the old state here, so the clip has to be chosen before the flip
    // below.
    if (anim) anim->Play(isSpikeUp ? "WoodenSpikesDown" : "WoodenSpikesUp");
    isSpikeUp = !isSpikeUp;
    if (audioSource && GameManager::Audio::isMusicOn) audioSource->Play();
    // What overshot this frame counts towards the next period, so the
    // rhythm does not drift with the frame rate.
    currentSpikeChangeTime += spikeChangeTimeSec;
    // After a very long frame, say -4.5 + 2 = -2.5, a full period starts instead of a flip every
    // frame to catch up.
    if (currentSpikeChangeTime <= 0) currentSpikeChangeTime = spikeChangeTimeSec;
}

}  // namespace game

