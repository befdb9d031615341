/*
 * Drives a bubble at constant speed and ends it through Burst, either from Update once it is far
 * enough from its start or from a collision. OnCollisionEnter2D first deals with an enemy, then
 * tests for solid objects and last for things to pass through. These steps do not exclude each
 * other, so one contact can ask for Burst twice.
 */
#include "game/player/BubbleFire.hpp"

#include <array>
#include <string_view>

#include "engine/core/Layers.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/core/SoundManager.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyInBubble.hpp"

namespace game {

namespace {
// Level objects of other subsystems that stop a bubble, by registered name.
constexpr std::array<std::string_view, 6> kSolidOnObject = {"SecretAreaTileMap",  "WoodPlatform",
                                                            "HorizontalPlatform", "VerticalPlatform",
                                                            "SlidePlatformRight", "SlidePlatformLeft"};
// Looked for on the touched object and everything below it, while the list above is matched on the
// touched object alone.
constexpr std::array<std::string_view, 2> kSolidInChildren = {"WoodenSpikes", "WoodenSpikesPlatform"};

// Compares the exact registered name, so a derived type under another name does not match.
// Components already being destroyed do not count.
bool HasComponentNamed(const eng::GameObject& o, std::string_view name) {
    for (auto& c : o.components())
        if (c->type() && c->type()->name == name && !c->isDestroying()) return true;
    return false;
}

bool TreeHasComponentNamed(const eng::GameObject& o, std::string_view name) {
    if (HasComponentNamed(o, name)) return true;
    for (eng::Transform* child : o.transform.children())
        if (TreeHasComponentNamed(child->gameObject(), name)) return true;
    return false;
}

// The clip is a pointer to member, read only once a SoundManager is known to exist; without one
// nothing plays.
void PlayClip(eng::AudioClipRef SoundManager::*clip, float volume) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayClip(sound->*clip, volume);
}
}  // namespace

void BubbleFire::Fields(eng::FieldSet& f) {
    f("enemyBubblePrifab", &BubbleFire::enemyBubblePrifab)("fireDestroyDistance", &BubbleFire::fireDestroyDistance)(
        "speed", &BubbleFire::speed)("enemyInBubblePowerTime", &BubbleFire::enemyInBubblePowerTime)(
        "direction", &BubbleFire::direction)("popPrifab", &BubbleFire::popPrifab);
}

void BubbleFire::Start() {
    rb = GetComponent<eng::Rigidbody2D>();
    bubblestartPos = transform().position().xy();
}

void BubbleFire::FixedUpdate() {
    // Set again at every physics step, so a bump or gravity cannot bend the path for long. Speed 8
    // and direction -1 give 8 units a second to the left.
    if (rb) rb->setVelocity({speed * direction, 0});
}

void BubbleFire::Update() {
    if (eng::Vec2::Distance(bubblestartPos, transform().position().xy()) >= fireDestroyDistance) Burst();
}

void BubbleFire::Burst() {
    // Update and the collision steps may all end the same bubble; the flag keeps a second call
    // from spawning another pop.
    if (burst_) return;
    burst_ = true;
    if (popPrifab) scene().Instantiate(popPrifab, transform().position(), eng::Quat{});
    scene().Destroy(&gameObject());
}

void BubbleFire::OnCollisionEnter2D(const eng::Collision2D& collision) {
    if (!collision.gameObject || !collision.collider) return;
    eng::GameObject& other = *collision.gameObject;
    eng::Collider2D* otherCollider = collision.collider;
    eng::Collider2D* own = collision.otherCollider;
    Enemy* enemy = other.GetComponent<Enemy>();

    // 1. A catchable enemy is trapped.
    if (enemy && enemy->catchable) {
        Burst();
        eng::GameObject& enemyObject = enemy->gameObject();
        // Switched off, not destroyed, because the trap is handed this enemy below.
        enemyObject.SetActive(false);
        const eng::Vec3 p = enemyObject.transform.position();
        if (enemyBubblePrifab) {
            eng::GameObject* trap =
                scene().Instantiate(enemyBubblePrifab, eng::Vec3{p.x, p.y + 1, 0}, enemyObject.transform.rotation());
            if (auto* hold = trap ? trap->GetComponent<EnemyInBubble>() : nullptr) {
                hold->SetEnemyInBooble(enemy);
                // The shot decides how long the trap holds, replacing the value the trap was
                // created with.
                hold->timeUntillEscape = enemyInBubblePowerTime;
            }
        }
        PlayClip(&SoundManager::enemyCatch, 0.5f);
    }
    // 2. One that cannot be caught pops the bubble and is not touched again by it.
    else if (enemy && !enemy->catchable) {
        if (own) eng::Physics2D::of(*this).IgnoreCollision(otherCollider, own, true);
        Burst();
    }
    // 3. Ground, walls and platforms.
    bool solid = other.layer == eng::Layers::NameToLayer("Ground");
    // Once solid is true, || skips the remaining lookups.
    for (auto name : kSolidOnObject) solid = solid || HasComponentNamed(other, name);
    for (auto name : kSolidInChildren) solid = solid || TreeHasComponentNamed(other, name);
    if (solid) Burst();
    // 4. Things it flies through.
    if (other.CompareTag("EnemyInBubble") || other.layer == eng::Layers::NameToLayer("Collectables") ||
        HasComponentNamed(other, "SpiderNet")) {
        // This contact has already happened; ignoring the pair lets the bubble pass from here on,
        // and the next FixedUpdate restores its speed.
        if (own) eng::Physics2D::of(*this).IgnoreCollision(otherCollider, own, true);
    }
}

}  // namespace game

