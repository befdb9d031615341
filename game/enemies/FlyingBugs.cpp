/*
 * Waits for the player to enter the trigger, then moves through the waypoints in order and
 * destroys the parent object, or itself if it has none. The index only grows, so the path is flown
 * once.
 */
#include "game/enemies/FlyingBugs.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/enemies/AmbientMotion.hpp"

namespace game {

void FlyingBugs::Fields(eng::FieldSet& f) {
    f("waypoints", &FlyingBugs::waypoints)("moveSpeed", &FlyingBugs::moveSpeed);
}

void FlyingBugs::Start() { flying = false; }

void FlyingBugs::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Tested before the flag is set, so touching them again in flight plays nothing.
    if (!flying) ambient::PlayClip(&SoundManager::butterflyFlyAway, 0.1f);
    flying = true;
}

void FlyingBugs::Update() {
    if (!flying || gameObject().isDestroying()) return;
    // With an empty list this holds on the first update after the touch, and they vanish at once.
    if (waypointIndex >= int(waypoints.size())) {
        // The container goes with them; placed without one, they go alone.
        eng::Transform* parent = transform().parent();
        scene().Destroy(parent ? &parent->gameObject() : &gameObject());
        return;
    }
    const eng::GameObject* target = waypoints[size_t(waypointIndex)].get();
    // A waypoint without an object is skipped at the cost of one frame.
    if (!target) {
        ++waypointIndex;
        return;
    }
    const eng::Vec3 t = target->transform.position();
    const eng::Vec3 p = eng::Vec3::MoveTowards(transform().position(), t, moveSpeed * time().deltaTime());
    transform().setPosition(p);
    if (ambient::Reached(p, t)) ++waypointIndex;
}

}  // namespace game

