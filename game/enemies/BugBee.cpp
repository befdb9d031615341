/*
 * Moves a bee through a small cycle of states, in which Fly is the resting one. A touch by the
 * Player sends it into FlyAway, Update takes it through the waypoints in order, and past the last
 * one BeeReturnTimer waits and then switches to Return. Update brings it back to the position
 * stored by Start, where it becomes Fly again.
 */
#include "game/enemies/BugBee.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/enemies/AmbientMotion.hpp"

namespace game {

namespace {
// In the order of the State values, so that FlyAway = 0 picks the first name.
constexpr const char* kStateNames[] = {"FlyAway", "Return", "Fly"};
constexpr int kHoverSeconds = 3;
constexpr float kHomeRadius = 0.1f;
}  // namespace

std::span<const char* const> enumNames(BugBee::State) { return kStateNames; }

void BugBee::Fields(eng::FieldSet& f) {
    f("waypoints", &BugBee::waypoints)("moveSpeed", &BugBee::moveSpeed);
}

void BugBee::Start() {
    beeState = State::Fly;
    beeStartPos = transform().position();
}

void BugBee::OnTriggerEnter2D(eng::Collider2D& other) {
    if (beeState != State::Fly || !other.gameObject().CompareTag("Player")) return;
    waypointIndex = 0;
    beeState = State::FlyAway;
    // Undoes the half turn left by an earlier return, so each outing starts facing the same way.
    transform().setRotation(eng::Quat::identity());
    ambient::PlayClip(&SoundManager::beeFlyAway, 0.1f);
}

void BugBee::Update() {
    const float step = moveSpeed * time().deltaTime();
    if (beeState == State::FlyAway) {
        if (waypointIndex >= int(waypoints.size())) {
            // An empty path ends up here on the first update after the touch.
            StartCoroutine(BeeReturnTimer(kHoverSeconds));
            return;
        }
        const eng::GameObject* target = waypoints[size_t(waypointIndex)].get();
        if (!target) {  // a removed waypoint is passed over
            ++waypointIndex;
            return;
        }
        const eng::Vec3 t = target->transform.position();
        // At speed 3 and a frame of 0.02 s the step is 0.06 units; MoveTowards never overshoots,
        // so the bee lands on the target itself, as the tiny tolerance of Reached demands.
        const eng::Vec3 p = eng::Vec3::MoveTowards(transform().position(), t, step);
        transform().setPosition(p);
        if (ambient::Reached(p, t)) ++waypointIndex;
    } else if (beeState == State::Return) {
        const eng::Vec2 home = beeStartPos.xy();
        const eng::Vec2 p = ambient::StepToward(transform().position().xy(), home, step);
        transform().setPosition({p.x, p.y, 0});
        // Within 0.1 units is close enough; the bee rests where it is and is not snapped to its
        // start.
        if (eng::Vec2::Distance(p, home) < kHomeRadius) beeState = State::Fly;
    }
}

// Rests at once (so only one timer runs), hovers, then heads home facing back.
eng::Routine BugBee::BeeReturnTimer(int seconds) {
    beeState = State::Fly;
    co_await eng::WaitForSeconds{float(seconds)};
    beeState = State::Return;
    transform().Rotate({0, 180, 0});
}

}  // namespace game

