/*
 * Swaps the hero's controls on a touch and swaps them back when the time runs out. The swap is
 * shared state on the PlayerController, while running_ marks the one mushroom that counts it down.
 * A second mushroom taken meanwhile becomes the owner without swapping again.
 */
#include "game/level/Mushroom.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/level/ParkedPickup.hpp"
#include "game/player/Player.hpp"
#include "game/player/PlayerController.hpp"

namespace game {

void Mushroom::Fields(eng::FieldSet& f) { f.method("ActivateBadMushroom", &Mushroom::ActivateBadMushroom); }

float Mushroom::BadMushroomTimeOfUpgrade() const {
    const Player* player = scene().FindObjectOfType<Player>();
    if (!player || !player->upgradeDefaultData) return 0;
    // Levels are clamped to the table: with three entries, level 5 reads the third. A missing
    // player or missing upgrade data gives 0, which ends the effect at the next Update.
    return ParkedPickup::UpgradeValue(player->upgradeDefaultData->badMushroomData.badMushroomList,
                                      player->playerData.badMushroomTimeLevel);
}

void Mushroom::Start() {
    if (auto* hero = scene().FindWithTag("Player")) playerController = hero->GetComponent<PlayerController>();
    // A mushroom added while another one's effect runs leaves that effect alone.
    bool anotherRunning = false;
    for (const Mushroom* m : scene().FindObjectsOfType<Mushroom>()) anotherRunning |= m->running_;
    if (playerController && !anotherRunning) playerController->isBadMushroomActive = false;
    badMushroomTime = BadMushroomTimeOfUpgrade();
}

void Mushroom::ActivateBadMushroom() {
    if (!playerController) return;
    playerController->isBadMushroomActive = true;
    // Negation undoes itself, so Update repeats this line to restore the input. A second call
    // while the effect runs would turn the controls back with the flag still set.
    playerController->moveInput = -playerController->moveInput;
}

void Mushroom::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!TakenBy(other)) return;
    // Covers a hero that Start did not find by tag.
    if (!playerController) playerController = other.gameObject().GetComponentInParent<PlayerController>();
    badMushroomTime = BadMushroomTimeOfUpgrade();
    if (playerController && playerController->isBadMushroomActive) {
        // Already swapped by another mushroom: swapping again would undo it.
        // This one takes over with a fresh time and the other quietly goes.
        for (auto* other : scene().FindObjectsOfType<Mushroom>())
            if (other != this && other->running_) {
                // Cleared before the removal, so that the old owner's Update can't end the effect
                // that now belongs to this mushroom.
                other->running_ = false;
                PickupRules::RemoveSelf(*other);
            }
    } else {
        ActivateBadMushroom();
    }
    running_ = true;
    PlayerCollectBadMushrom.Raise();
    // Parked rather than removed, because its own Update has to count the effect down.
    ParkedPickup::Park(*this);
}

void Mushroom::Update() {
    if (!running_ || !playerController || !playerController->isBadMushroomActive) return;
    badMushroomTime -= time().deltaTime();
    if (badMushroomTime > 0) return;
    playerController->moveInput = -playerController->moveInput;
    playerController->isBadMushroomActive = false;
    running_ = false;
    PickupRules::RemoveSelf(*this);
}

}  // namespace game

