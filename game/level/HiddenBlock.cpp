#include "game/level/HiddenBlock.hpp"

#include "engine/core/Layers.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

namespace {
constexpr const char* kStateNames[] = {"HIDDEN", "EMPTY", "FULL"};
}

std::span<const char* const> enumNames(HiddenBlock::BlockState) { return kStateNames; }

void HiddenBlock::Fields(eng::FieldSet& f) {
    f("blockEmpty", &HiddenBlock::blockEmpty)("blockFull", &HiddenBlock::blockFull);
    f.method("ChangeBlockState", &HiddenBlock::ChangeBlockState);
}

// The block starts hidden whatever its template shows, so a designer sees it
// in the editor and the player does not.
void HiddenBlock::Start() {
    currentBlockState = BlockState::HIDDEN;
    Apply(currentBlockState);
}

void HiddenBlock::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag("FireBubble")) return;
    if (currentBlockState == BlockState::FULL) return;
    ChangeBlockState(BlockState::FULL);
    scene().Destroy(&other.gameObject());
}

void HiddenBlock::ChangeBlockState(BlockState blockState) {
    // A filled block stays solid: the hero may be standing on it.
    if (blockState == currentBlockState || currentBlockState == BlockState::FULL) return;
    currentBlockState = blockState;
    Apply(blockState);
}

void HiddenBlock::Apply(BlockState blockState) {
    auto* body = GetComponent<eng::Rigidbody2D>();
    auto* box = GetComponent<eng::Collider2D>();
    auto* look = GetComponent<eng::SpriteRenderer>();
    const bool full = blockState == BlockState::FULL;
    if (body) body->setBodyType(full ? eng::RigidbodyType2D::Kinematic : eng::RigidbodyType2D::Static);
    if (box) box->setIsTrigger(!full);
    // Only the solid block is ground: the hero's ground probe also meets
    // triggers, and a passable block must not let him stand inside it.
    gameObject().layer = eng::Layers::NameToLayer(full ? "Ground" : "Trigger");
    if (look) {
        look->setEnabled(blockState != BlockState::HIDDEN);
        if (blockState == BlockState::EMPTY) look->sprite = blockEmpty;
        if (full) look->sprite = blockFull;
    }
}

}  // namespace game

