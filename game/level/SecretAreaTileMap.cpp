/*
 * Uncovers a secret area when the hero first collides with the tile layer. The collision raises
 * the static event, triggers "hide", and turns the tile collider off; OnHideAnimationEnd later
 * destroys the object.
 */
#include "game/level/SecretAreaTileMap.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "game/core/SoundManager.hpp"
#include "game/level/PickupRules.hpp"

namespace game {

void SecretAreaTileMap::Fields(eng::FieldSet& f) {
    f("anim", &SecretAreaTileMap::anim);
    f.method("OnHideAnimationEnd", &SecretAreaTileMap::OnHideAnimationEnd);
}

void SecretAreaTileMap::Start() {
    playerTouchSecretArea = false;
    if (!anim) anim = GetComponent<eng::Animator>();
}

void SecretAreaTileMap::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (playerTouchSecretArea) return;
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    // Set before the event is raised, so further contacts can't report the find twice.
    playerTouchSecretArea = true;
    PlayerFindSecretArea.Raise();
    if (anim) anim->SetTrigger("hide");
    // The tiles stop blocking the hero right away, while the layer is still fading.
    if (auto* tiles = GetComponent<eng::TilemapCollider2D>()) tiles->setEnabled(false);
    PickupRules::PlaySound(&SoundManager::secretArea, 0.5f);
}

void SecretAreaTileMap::OnHideAnimationEnd() { scene().Destroy(&gameObject()); }

}  // namespace game

