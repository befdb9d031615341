#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "game/enemies/Enemy.hpp"

namespace eng {
class Animator;
class AudioSource;
}  // namespace eng

namespace game {

// Spikes that rise out of their wooden platform and sink back on a fixed
// period. They hurt like an enemy, but no freeze stops them: the period runs
// here and the animation on the platform.
class WoodenSpikes : public Enemy {
public:
    float spikeChangeTimeSec = 2;
    eng::Ref<eng::Animator> anim;
    bool isSpikeUp = false;
    float currentSpikeChangeTime = 0;
    eng::Ref<eng::AudioSource> audioSource;

    void Start() override;
    void Update() override;

    static void Fields(eng::FieldSet& f);
};

}  // namespace game
