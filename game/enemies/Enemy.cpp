/*
 * Switches enemies between frozen and moving by a flag, which walkers read in their own Update,
 * and by turning the Animator off with it. FreezeAll and UnFreezeAll sweep the active objects of a
 * scene, while OnEnable brings an enemy that missed a sweep into line with the FreezeSource
 * objects now present.
 */
#include "game/enemies/Enemy.hpp"

#include <algorithm>

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "game/enemies/FreezeSource.hpp"

namespace game {

void Enemy::Fields(eng::FieldSet& f) {
    f("catchable", &Enemy::catchable)("destroyParent", &Enemy::destroyParent)("freeze", &Enemy::freeze)(
        "trappedSprite", &Enemy::trappedSprite);
    f.method("Freeze", &Enemy::Freeze).method("UnFreeze", &Enemy::UnFreeze);
}

void Enemy::SetAnimatorEnabled(bool on) {
    // An enemy without an Animator still freezes, by the flag alone.
    if (auto* anim = GetComponent<eng::Animator>()) anim->setEnabled(on);
}

namespace {
std::vector<Enemy*> OnActiveObjects(eng::Scene& scene) {
    std::vector<Enemy*> out;
    for (auto* root : scene.rootTransforms())
        for (auto* e : root->gameObject().GetComponentsInChildren<Enemy>(false)) out.push_back(e);
    return out;
}
}  // namespace

void Enemy::FreezeAll(eng::Scene& scene) {
    for (auto* e : OnActiveObjects(scene)) e->Freeze();
}

void Enemy::UnFreezeAll(eng::Scene& scene) {
    for (auto* e : OnActiveObjects(scene)) e->UnFreeze();
}

void Enemy::Freeze() {
    freeze = true;
    SetAnimatorEnabled(false);
}

void Enemy::UnFreeze() {
    freeze = false;
    SetAnimatorEnabled(true);
}

void Enemy::OnEnable() {
    // Any running freeze counts, also behind a pickup still waiting in the level.
    auto sources = scene().FindObjectsOfType<FreezeSource>();
    // When sources exist but none is freezing, neither branch applies and the enemy keeps its
    // current state.
    if (freeze && sources.empty()) UnFreeze();
    else if (!freeze && std::ranges::any_of(sources, [](const FreezeSource* s) { return s->IsFreezing(); })) Freeze();
}

}  // namespace game

