#include "game/enemies/BugCrawler.hpp"

#include "engine/core/Registry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"

namespace game {

namespace {
constexpr float kFloorProbe = 0.5f;
constexpr float kWallProbe = 0.1f;
}  // namespace

void BugCrawler::Fields(eng::FieldSet& f) {
    f("normalSpeed", &BugCrawler::normalSpeed)("runawaySpeed", &BugCrawler::runawaySpeed)(
        "calmDownTimeSec", &BugCrawler::calmDownTimeSec)("groundDetection", &BugCrawler::groundDetection)(
        "turnLayerMask", &BugCrawler::turnLayerMask);
    f.method("Flip", &BugCrawler::Flip);
}

void BugCrawler::Start() {
    moveInput = 1;
    speed = normalSpeed;
}

void BugCrawler::Update() {
    // Forward is the creature's own x, which turns with it.
    const eng::Vec3 forward = transform().right();
    transform().Translate(forward * (speed * time().deltaTime()));
    if (!groundDetection) return;
    const eng::Vec2 from = groundDetection->transform.position().xy();
    // The wall probe looks the way the creature crawls; along +x alone it
    // would walk a left-going creature into walls and through the ground.
    const eng::Vec2 ahead{forward.x < 0 ? -moveInput : moveInput, 0};
    const auto floor = eng::Physics2D::of(*this).Raycast(from, {0, -1}, kFloorProbe, turnLayerMask);
    const auto wall = eng::Physics2D::of(*this).Raycast(from, ahead, kWallProbe, turnLayerMask);
    if (!floor) Flip();
    if (wall) Flip();
}

void BugCrawler::Flip() { transform().Rotate({0, 180, 0}); }

void BugCrawler::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (speed != runawaySpeed) {
        Flip();
        OnStartled();
    }
    speed = runawaySpeed;
    // Each touch has its own timer; the first to end calms the creature.
    StartCoroutine(BugRunAwayTimer(calmDownTimeSec));
}

eng::Routine BugCrawler::BugRunAwayTimer(int seconds) {
    co_await eng::WaitForSeconds{float(seconds)};
    speed = normalSpeed;
}

}  // namespace game
