#include "game/level/Coin.hpp"

namespace game {

void Coin::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    PlayerCollectCoin.Raise();
    PickupRules::RemoveParent(*this);
}

}  // namespace game

