/*
 * Announces the taken key, then removes the parent holding it.
 */
#include "game/level/Key.hpp"

namespace game {

void Key::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectKey.Raise();
    PickupRules::RemoveParent(*this);
}

}  // namespace game

