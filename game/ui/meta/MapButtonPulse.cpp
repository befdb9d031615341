/*
 * Scales a map button up and down while the LevelUI or BonusLevelUI beside it says it can be
 * played. The state is read again each frame, so the pulse starts and stops by itself.
 */
#include "game/ui/meta/MapButtonPulse.hpp"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/ui/meta/BonusLevelUI.hpp"
#include "game/ui/meta/LevelUI.hpp"

void MapButtonPulse::Fields(eng::FieldSet& f) {
    f("amplitude", &MapButtonPulse::amplitude)("frequency", &MapButtonPulse::frequency);
}

bool MapButtonPulse::playable() const {
    if (auto* l = GetComponent<LevelUI>()) return l->state == LevelUI::State::Next;
    if (auto* b = GetComponent<BonusLevelUI>()) return b->state == BonusLevelUI::BonusLevelState::Open;
    return false;
}

void MapButtonPulse::Update() {
    if (!playable()) {
        // Full size is restored once, on the frame the pulse ends; an idle button's scale is left
        // alone after that.
        if (pulsing_) transform().setLocalScale({1, 1, 1});
        pulsing_ = false;
        phase_ = 0;
        return;
    }
    pulsing_ = true;
    // The phase wraps within one pulse. At 0.5 the cosine is -1, so an amplitude of 0.07 gives a
    // scale of 1.07.
    phase_ = std::fmod(phase_ + time().deltaTime() * frequency, 1.0f);
    // Grows and comes back, never smaller than its drawn size.
    float k = 1 + amplitude * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * phase_));
    transform().setLocalScale({k, k, 1});
}
