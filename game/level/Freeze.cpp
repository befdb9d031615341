/*
 * Freezes the enemies for a time set by the hero's upgrade level. The trigger starts the countdown
 * and parks the pickup; Update runs the time down, releases the enemies and removes the object.
 */
#include "game/level/Freeze.hpp"

#include <algorithm>

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/level/ParkedPickup.hpp"
#include "game/player/Player.hpp"

namespace game {

void Freeze::Fields(eng::FieldSet& f) {
    f.method("ActivateEnemyFreeze", &Freeze::ActivateEnemyFreeze)
        .method("DeactivateEnemyFreeze", &Freeze::DeactivateEnemyFreeze);
}

float Freeze::FreezeTimeOfUpgrade() const {
    const Player* player = scene().FindObjectOfType<Player>();
    if (!player || !player->upgradeDefaultData) return 0;
    return ParkedPickup::UpgradeValue(player->upgradeDefaultData->freezeData.freezeList,
                                      player->playerData.freezeTimeLevel);
}

bool Freeze::IsFreezing() const { return isFreezeActive && freezeTime > 0; }

void Freeze::Start() {
    isFreezeActive = false;
    freezeTime = FreezeTimeOfUpgrade();
}

void Freeze::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    // The hero loads his upgrade levels when he starts, which may come after
    // this pickup's start: read the time again now that it matters.
    freezeTime = FreezeTimeOfUpgrade();
    // Time and flag are both set before the enemies are frozen, so IsFreezing already agrees with
    // their state.
    isFreezeActive = true;
    ActivateEnemyFreeze();
    PlayerCollectFreeze.Raise();
    ParkedPickup::Park(*this);
}

void Freeze::Update() {
    if (!isFreezeActive) return;
    freezeTime -= time().deltaTime();
    if (freezeTime > 0) return;
    // Cleared before the release, so an enemy that asks IsFreezing while being released is told
    // no. With 0 seconds of upgrade time, the freeze ends at the first Update after the pickup.
    isFreezeActive = false;
    DeactivateEnemyFreeze();
    PickupRules::RemoveSelf(*this);
}

void Freeze::ActivateEnemyFreeze() {
    Enemy::FreezeAll(scene());
}

void Freeze::DeactivateEnemyFreeze() {
    Enemy::UnFreezeAll(scene());
}

}  // namespace game

