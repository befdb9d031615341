#include "game/level/Coin.hpp"

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"

namespace game {

// A row of coins turning as one looks mechanical: each starts its spin at a
// point of the loop set by where it lies (golden-ratio steps spread any
// spacing evenly), the same on every run.
void Coin::Start() {
    eng::Transform* holder = transform().parent();
    auto* animator = holder ? holder->gameObject().GetComponent<eng::Animator>() : nullptr;
    if (!animator || !animator->controller) return;
    const auto& states = animator->controller.controller->states;
    const int st = animator->controller.controller->defaultState;
    if (st < 0 || size_t(st) >= states.size()) return;
    const eng::Vec3 p = transform().position();
    float phase = p.x * 0.618034f + p.y * 0.381966f;
    phase -= std::floor(phase);
    animator->Play(states[size_t(st)].name, phase);
}

void Coin::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectCoin.Raise();
    PickupRules::RemoveParent(*this);
}

}  // namespace game
