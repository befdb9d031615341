/*
 * Measures the distance to the object tagged "Player" each frame and turns the plant toward it
 * while it is inside distanceToAttack. Crossing that radius, inward or outward, switches the
 * attack animation. Start resets the remembered side and nearness, and Update compares against
 * them so that it acts on changes only.
 */
#include "game/enemies/EnemyBiteHerb.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"

namespace game {

namespace {
constexpr const char* kDirectionNames[] = {"LEFT", "RIGHT"};
}

std::span<const char* const> enumNames(EnemyBiteHerb::HerbDirection) { return kDirectionNames; }

void EnemyBiteHerb::Fields(eng::FieldSet& f) {
    Enemy::Fields(f);
    f("distanceToAttack", &EnemyBiteHerb::distanceToAttack);
}

void EnemyBiteHerb::Start() {
    player = scene().FindWithTag("Player");
    anim = GetComponent<eng::Animator>();
    isAttacking = false;
    previousIsNear = false;
    herbDirection = prevHerbDirection = HerbDirection::LEFT;
}

void EnemyBiteHerb::Update() {
    if (freeze || !player) return;
    const eng::Vec3 hero = player->transform.position(), herb = transform().position();
    const bool near = eng::Vec3::Distance(hero, herb) <= distanceToAttack;
    if (near) {
        const float dx = hero.x - herb.x;
        // A hero exactly above the plant (dx of 0) counts as left, so one of the two sides applies
        // at every position.
        if (dx <= 0 && prevHerbDirection != HerbDirection::LEFT) Face(HerbDirection::LEFT);
        else if (dx > 0 && prevHerbDirection != HerbDirection::RIGHT) Face(HerbDirection::RIGHT);
        prevHerbDirection = herbDirection;
    }
    if (near != previousIsNear) {
        // The toggle matches nearness only because Start clears both flags together and they
        // change together here; setting just one of them elsewhere would invert the attack.
        isAttacking = !isAttacking;
        if (anim) anim->SetBool("attack", isAttacking);
        previousIsNear = near;
    }
}

void EnemyBiteHerb::Face(HerbDirection direction) {
    // Upright: only the turn about the vertical axis is kept.
    transform().setLocalEulerAngles({0, direction == HerbDirection::RIGHT ? 180.0f : 0.0f, 0});
    herbDirection = direction;
}

}  // namespace game

