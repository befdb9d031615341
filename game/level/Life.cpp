/*
 * Announces the hero's first touch through a static event, then removes the pickup's parent.
 */
#include "game/level/Life.hpp"

namespace game {

void Life::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectLife.Raise();
    PickupRules::RemoveParent(*this);
}

}  // namespace game

