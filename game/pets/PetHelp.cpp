/*
 * Turns an arrow on the pet toward one object of the level and removes the guide when its job is
 * over. The base class holds the whole course: Start subscribes and looks for the target,
 * FixedUpdate turns the arrow, and Finish or a failed search plays a closing state whose end calls
 * OnTransitonEnd. The four subclasses supply only the target slot, the search and, except for the
 * door, the event that ends the guide.
 */
#include "game/pets/PetHelp.hpp"

#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "game/level/Chest.hpp"
#include "game/level/Key.hpp"
#include "game/level/SecretAreaTileMap.hpp"

namespace game {

void PetHelp::CommonFields(eng::FieldSet& f) {
    f("arrow", &PetHelp::arrow)("arrowSpeed", &PetHelp::arrowSpeed)("arrowRotationModifier", &PetHelp::arrowRotationModifier);
    f.method("OnTransitonEnd", &PetHelp::OnTransitonEnd);
}

void PetHelp::Start() {
    Subscribe();
    collected = false;
    // The icon is an optional child; without it the finish plays with no upright correction.
    if (eng::Transform* t = transform().Find("Finished")) finishedIcon = &t->gameObject();
    eng::GameObject* found = FindTarget();
    if (!found) PlayState(kNotAvailableState);
    else {
        // Only a found target sets pointing_, and without it Finish ignores the event.
        target() = found;
        pointing_ = true;
    }
}

void PetHelp::OnDisable() { subscriptions_.clear(); }

void PetHelp::PlayState(const char* state) {
    if (auto* anim = GetComponent<eng::Animator>()) anim->Play(state);
    else OnTransitonEnd();  // nothing to play: the guide goes at once
}

// Acts once: a repeated event finds collected already set, so the finishing state is not started
// again.
void PetHelp::Finish() {
    // A guide that found nothing has already gone to not available.
    if (gameObject().isDestroying() || collected || !pointing_) return;
    collected = true;
    PlayState(kFinishedState);
}

void PetHelp::FixedUpdate() {
    if (eng::GameObject* t = target().get(); t && arrow && !collected) {
        eng::Vec3 d = t->transform.position() - transform().position();
        // atan2 gives radians, and 57.29578 turns them into degrees. A target straight above gives
        // 90, and the default modifier of 360 makes it -270, which is the same direction.
        float angle = std::atan2(d.y, d.x) * 57.29578f - arrowRotationModifier;
        eng::Quat goal = eng::Quat::Euler(0, 0, angle);
        arrow->transform.setRotation(eng::Quat::Slerp(transform().rotation(), goal, time().fixedDeltaTime() * arrowSpeed));
    }
    if (collected && finishedIcon) {
        // Upright on a figure turned to face left.
        float y = transform().parent() ? transform().parent()->localEulerAngles().y : 0;
        // The icon repeats its parent's turn so that the two cancel out: 180 on the parent and 180
        // on the icon make 360.
        finishedIcon->transform.setLocalEulerAngles({0, y, 0});
    }
}

void PetHelp::OnTransitonEnd() {
    // Both the animation's callback and PlayState can lead here, so an object already being
    // destroyed is left alone.
    if (!gameObject().isDestroying()) scene().Destroy(&gameObject());
}

// --- the four guides ---------------------------------------------------------------

void PetHelpKey::Fields(eng::FieldSet& f) {
    CommonFields(f);
    f("keyToLoockAt", &PetHelpKey::keyToLoockAt);
}
eng::GameObject* PetHelpKey::FindTarget() const { return scene().FindWithTag("Key"); }
void PetHelpKey::Subscribe() { subscriptions_ += Key::PlayerCollectKey.Listen([this] { OnCollectKey(); }); }

void PetHelpChest::Fields(eng::FieldSet& f) {
    CommonFields(f);
    f("chestToLoockAt", &PetHelpChest::chestToLoockAt);
}
eng::GameObject* PetHelpChest::FindTarget() const { return scene().FindWithTag("Chest"); }
void PetHelpChest::Subscribe() { subscriptions_ += Chest::PlayerCollectChest.Listen([this] { OnCollectChest(); }); }

void PetHelpSecretArea::Fields(eng::FieldSet& f) {
    CommonFields(f);
    f("areaToLoockAt", &PetHelpSecretArea::areaToLoockAt);
}
eng::GameObject* PetHelpSecretArea::FindTarget() const { return scene().Find("EntrancePoint"); }
void PetHelpSecretArea::OnPlayerFindSecretArea() {
    // The guide may already be on its way out.
    if (gameObject().isDestroying()) return;
    Finish();
}
void PetHelpSecretArea::Subscribe() {
    subscriptions_ += SecretAreaTileMap::PlayerFindSecretArea.Listen([this] { OnPlayerFindSecretArea(); });
}

void PetHelpDoor::Fields(eng::FieldSet& f) {
    CommonFields(f);
    f("doortoLookAt", &PetHelpDoor::doortoLookAt);
}
// This guide overrides no Subscribe, so no event ends it and its arrow keeps following the door.
eng::GameObject* PetHelpDoor::FindTarget() const { return scene().FindWithTag("DoorContainer"); }

}  // namespace game

