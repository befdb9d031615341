/*
 * Spawns the effect prefab at a pickup's position, doing nothing when no enabled PickupEffect with
 * a prefab is found from the pickup's object upwards.
 */
#include "game/level/PickupEffect.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"

namespace game {

void PickupEffect::Fields(eng::FieldSet& f) { f("effectPrifab", &PickupEffect::effectPrifab); }

void PickupEffect::PlayFor(eng::Component& pickup) {
    auto* effect = pickup.gameObject().GetComponentInParent<PickupEffect>();
    if (!effect || !effect->enabled() || !effect->effectPrifab) return;
    pickup.scene().Instantiate(effect->effectPrifab, pickup.transform().position(), eng::Quat{});
}

}  // namespace game
