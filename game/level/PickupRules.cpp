/*
 * Holds the shared steps of the pickups: the tag test for the hero, removal, the record lookup and
 * sound. Both removals end in Remove and differ only in the object they pass.
 */
#include "game/level/PickupRules.hpp"

#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SoundManager.hpp"

namespace game::PickupRules {

bool IsPlayer(const eng::Collider2D& other) { return other.gameObject().CompareTag("Player"); }

namespace {
void Remove(eng::Component& pickup, eng::GameObject& target, bool hideNow) {
    if (hideNow) target.SetActive(false);
    pickup.scene().Destroy(&target);
}
}  // namespace

void RemoveParent(eng::Component& pickup, bool hideNow) {
    eng::Transform* parent = pickup.transform().parent();
    // The parent goes with everything under it, so separate pickups must not share one.
    Remove(pickup, parent ? parent->gameObject() : pickup.gameObject(), hideNow);
}

void RemoveSelf(eng::Component& pickup, bool hideNow) { Remove(pickup, pickup.gameObject(), hideNow); }

const GameData::Collectables* CurrentLevelCollectables() {
    return GameManager::GetLevelCollectableData(GameManager::Level::level);
}

void PlaySound(eng::AudioClipRef SoundManager::*clip, float volume) {
    // The caller names the clip by member pointer, so it needs no SoundManager instance at hand.
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlayClip(sm->*clip, volume);
}

}  // namespace game::PickupRules
