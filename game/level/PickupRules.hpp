#pragma once
#include "engine/core/Component.hpp"
#include "game/core/GameData.hpp"
#include "game/level/PickupEffect.hpp"

namespace eng {
struct AudioClipRef;
class Collider2D;
}  // namespace eng

class SoundManager;

namespace game {

// What every pickup does the same way: who may take it, how it leaves the
// level and whether this level's record says it was already taken.
namespace PickupRules {

// Only the hero takes pickups; enemies and fired bubbles pass through.
bool IsPlayer(const eng::Collider2D& other);

// The whole pickup goes: the component sits on a child of the object that
// carries the graphics. A pickup placed without a parent removes itself.
// `hideNow` also switches it off at once (not from inside a contact callback).
void RemoveParent(eng::Component& pickup, bool hideNow = false);
void RemoveSelf(eng::Component& pickup, bool hideNow = false);

// The collectables of the record of the level being played (GameManager::Level),
// or null when the level has no record yet.
const GameData::Collectables* CurrentLevelCollectables();

// Plays one of the sound manager's clips, when there is a sound manager.
void PlaySound(eng::AudioClipRef SoundManager::*clip, float volume);

}  // namespace PickupRules

// The base of the pickups: the first touch by the hero counts, once. The hero
// has several colliders, which may all enter the trigger in the same step.
// The take shows at once, whatever the pickup then does.
class Pickup : public eng::Component {
protected:
    bool TakenBy(const eng::Collider2D& other) {
        if (taken_ || !PickupRules::IsPlayer(other)) return false;
        taken_ = true;
        PickupEffect::PlayFor(*this);
        return true;
    }

private:
    bool taken_ = false;
};

}  // namespace game
