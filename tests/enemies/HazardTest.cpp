/*
 * Checks hazards that cannot be captured: saws following waypoints, throwers and the flames they
 * send out, and swinging maces. The motion tests set fields on a placed hazard, step a HazardWorld
 * at 60 frames per second and compare angles, positions and times with values worked out from
 * speed and delay. Throwers and maces are switched off and on after their timings change, because
 * activation starts the delay over. The closing tests put the hazards on the hero or in a bubble's
 * path and check the lives lost and that the hazard stays in play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/EnemyCircularSaw.hpp"
#include "game/enemies/EnemyFlameThrower.hpp"
#include "game/enemies/EnemyInBubble.hpp"
#include "game/enemies/EnemyMace.hpp"
#include "game/enemies/FlameThrowerFire.hpp"
#include "game/player/BubbleFire.hpp"
#include "tests/enemies/HazardWorld.hpp"

using game::EnemyCircularSaw;
using game::EnemyFlameThrower;
using game::EnemyMace;
using game::FlameThrowerFire;
using Direction = game::FlameThrowerFire::FireDirection;
using namespace hazardtest;

namespace {

// The waypoints a saw arrives at, in order, over `seconds`.
std::vector<int> ArrivalsOver(HazardWorld& w, EnemyCircularSaw* saw, float seconds) {
    // An arrival is seen as a change of the target index between two frames, and the index left
    // behind is what gets recorded. A target going 0, 1, 2 gives 0 and 1; the point still being
    // approached is left out.
    std::vector<int> out;
    int index = saw->waypointIndex;
    for (int i = 0; i < int(seconds * 60); ++i) {
        w.frames(1);
        if (saw->waypointIndex != index) out.push_back(index);  // it moves on from the one reached
        index = saw->waypointIndex;
    }
    return out;
}

std::vector<FlameThrowerFire*> Flames(HazardWorld& w) { return w.scene().FindObjectsOfType<FlameThrowerFire>(); }

float ZAngle(const eng::GameObject& o) { return o.transform.eulerAngles().z; }

// A placed thrower takes new delay and period on its next activation, as one
// whose values a level sets.
EnemyFlameThrower* Thrower(HazardWorld& w, eng::Vec3 at, float degrees, float delay, float period) {
    auto* thrower = w.placed<EnemyFlameThrower>("EnemyFlameThrower", at, degrees);
    thrower->fireDelayTime = delay;
    thrower->fireTime = period;
    thrower->gameObject().SetActive(false);
    thrower->gameObject().SetActive(true);
    return thrower;
}

}  // namespace

TEST(CircularSaw, RunsItsWaypointsInTheOrderOfItsMode) {
    // A triangle of points two units apart; the last case draws a back-and-forth
    // as a designer does for the line rule: A, B, C and B again.
    const eng::Vec3 A{0, 5}, B{2, 6}, C{4, 5};
    // Without the loop flag, a saw that starts on its first point jumps to the last index, counts
    // down to 0 and from then on counts up with wrap-around. With three points that is 0, 2, 1, 0,
    // 1, 2, 0. Listing A, B, C, B makes both directions trace the same back-and-forth line, since
    // indices 1 and 3 are the same place.
    struct Case {
        const char* name;
        bool loop;
        std::vector<eng::Vec3> points;
        eng::Vec3 start;
        std::vector<int> arrivals;  // the first ones
    } cases[] = {
        {"loop", true, {A, B, C}, {-1, 5}, {0, 1, 2, 0, 1, 2, 0}},
        {"line of two from its first point", false, {A, B}, A, {0, 1, 0, 1, 0, 1}},
        {"line of three from its first point: down once, then up in a loop", false, {A, B, C}, A, {0, 2, 1, 0, 1, 2, 0, 1}},
        {"line of three from elsewhere: up in a loop", false, {A, B, C}, {-1, 5}, {0, 1, 2, 0, 1, 2}},
        {"line drawn there and back", false, {A, B, C, B}, A, {0, 3, 2, 1, 0, 1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HazardWorld w;
        auto* saw = w.placed<EnemyCircularSaw>("EnemyCircularSaw", c.start);
        saw->isCircleMoving = c.loop;
        saw->speedMoving = 8;
        saw->waypoints = w.path(c.points);
        // At 8 units per second this covers 28 units, while the longest listed route is about 19,
        // so there is time for the whole list.
        std::vector<int> got = ArrivalsOver(w, saw, 3.5f);
        // Must come before the resize, which would pad a short list with zeros, and zero is a real
        // waypoint index.
        ASSERT_GE(got.size(), c.arrivals.size());
        got.resize(c.arrivals.size());
        EXPECT_EQ(got, c.arrivals);
    }
}

TEST(CircularSaw, ALoopingBladeSpinsTheOtherWayOnTheLegBackToTheFirstPoint) {
    HazardWorld w;
    auto* saw = w.placed<EnemyCircularSaw>("EnemyCircularSaw", {0, 5});
    saw->isCircleMoving = true;
    saw->speedMoving = 4;
    saw->waypoints = w.path({{0, 5}, {2, 5}, {2, 7}});
    // The spin is on the body object, so the angle is read there and not on the saw that travels.
    eng::GameObject& blade = *saw->bodyTransform;
    // Records which directions were really compared, as frames with an arrival are skipped. In 3 s
    // the saw covers 12 units, more than one round of about 6.8, so both must turn up.
    bool sawBothWays[2] = {false, false};
    for (int i = 0; i < 180; ++i) {
        const float before = ZAngle(blade);
        const int toward = saw->waypointIndex;
        w.frames(1);
        if (saw->waypointIndex != toward) continue;  // the turn changes on arrival
        // Folds the jump at a full turn: from 358 to 3 degrees the plain difference is -355, which
        // becomes 5.
        float turned = std::remainder(ZAngle(blade) - before, 360.0f);
        // 300 degrees per second is 5 degrees a frame, positive on the way to point 0 and negative
        // on the other legs.
        const float expected = 300.0f / 60 * (toward == 0 ? 1 : -1);
        EXPECT_NEAR(turned, expected, 0.05f) << "frame " << i << " toward " << toward;
        sawBothWays[toward == 0] = true;
    }
    EXPECT_TRUE(sawBothWays[0] && sawBothWays[1]);
}

TEST(CircularSaw, AStaticSawSpinsInPlaceAndOneWithoutWaypointsWaits) {
    for (bool isStatic : {true, false}) {
        HazardWorld w;
        auto* saw = w.placed<EnemyCircularSaw>("EnemyCircularSaw", {1, 5});
        saw->isStatic = isStatic;
        // The static saw gets a waypoint it has to ignore, while the other has none to go to; both
        // must spin on the spot.
        if (isStatic) saw->waypoints = w.path({{5, 5}});
        const float before = ZAngle(*saw->bodyTransform);
        w.seconds(0.5f);
        EXPECT_EQ(saw->transform().position(), (eng::Vec3{1, 5, 0})) << isStatic;
        // Half a second at 300 degrees per second. 150 is under half a turn, so folding the
        // difference leaves the direction clear.
        EXPECT_NEAR(std::remainder(ZAngle(*saw->bodyTransform) - before, 360.0f), 150, 0.5f) << isStatic;
    }
}

TEST(CircularSaw, AWaypointOffThePlayPlaneIsNeverReached) {
    HazardWorld w;
    auto* saw = w.placed<EnemyCircularSaw>("EnemyCircularSaw", {0, 5});
    saw->waypoints = w.path({{2, 5, 1}, {4, 5, 0}});
    w.seconds(3);
    // The saw comes to rest at the point's x and y but keeps its own z of 0, one unit away from
    // the point's z of 1. The arrival therefore does not count and the target stays at index 0.
    EXPECT_EQ(saw->waypointIndex, 0);
    const eng::Vec3 p = saw->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-5f);
    EXPECT_NEAR(p.y, 5, 1e-5f);
    EXPECT_EQ(p.z, 0);
}

TEST(CircularSaw, FreezingStopsItWhereItIsAndItGoesOnTowardTheSamePoint) {
    HazardWorld w;
    auto* saw = w.placed<EnemyCircularSaw>("EnemyCircularSaw", {0, 5});
    saw->waypoints = w.path({{0, 5}, {6, 5}});
    w.seconds(0.75f);
    const int toward = saw->waypointIndex;
    // The first point is where the saw starts, so it is already heading for the second, far from
    // either end of the leg.
    ASSERT_EQ(toward, 1);
    saw->Freeze();
    const eng::Vec3 at = saw->transform().position();
    const float angle = ZAngle(*saw->bodyTransform);
    w.seconds(1);
    // Exact equality is meant: neither place nor blade may shift at all during the frozen second.
    EXPECT_EQ(saw->transform().position(), at);
    EXPECT_EQ(ZAngle(*saw->bodyTransform), angle);
    EXPECT_EQ(saw->rb->velocity().x, 0);
    saw->UnFreeze();
    w.seconds(0.5f);
    EXPECT_EQ(saw->waypointIndex, toward);
    // One unit in half a second: it picks up again at 2 units per second from where it was held,
    // without catching up for the time frozen.
    EXPECT_NEAR(saw->transform().position().x, at.x + 1, 0.02f);
}

TEST(FlameThrower, ShootsAlongItsOwnUpTurnedInQuarterTurns) {
    // Angles outside one turn are wrapped first, so 450 acts as 90 and -90 as 270. The case at 45
    // degrees shows that a half-way angle still shoots straight up and not diagonally.
    struct Case {
        float degrees;
        Direction direction;
        eng::Vec2 velocity;
    } cases[] = {
        {0, Direction::UP, {0, 6}},       {90, Direction::LEFT, {-6, 0}}, {180, Direction::DOWN, {0, -6}},
        {270, Direction::RIGHT, {6, 0}},  {-90, Direction::RIGHT, {6, 0}}, {45, Direction::UP, {0, 6}},
        {450, Direction::LEFT, {-6, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        HazardWorld w;
        auto* thrower = Thrower(w, {0, 10}, c.degrees, 0, 0.5f);
        // The first flame leaves at about 1.1 s, after the 0.5 s period and the 0.6 s fire
        // animation, so just one is in the scene at 1.2 s.
        w.seconds(1.2f);
        auto flames = Flames(w);
        ASSERT_EQ(flames.size(), 1u);
        EXPECT_EQ(flames[0]->fireDirection, c.direction);
        const eng::Vec2 v = flames[0]->rb->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
        // The flame's speed and range come from the thrower that made it.
        EXPECT_FLOAT_EQ(flames[0]->fireSpeed, thrower->fireSpeedTime);
        EXPECT_FLOAT_EQ(flames[0]->destroyDistance, thrower->fireDestroyDistance);
    }
}

// The "fire" flag rises after the delay and one period, then every period;
// the flame leaves at the end of the fire animation. Switching the thrower
// off and on starts the delay over.
TEST(FlameThrower, FiresAfterItsDelayThenEveryPeriodAndOutOfStepWithAnother) {
    HazardWorld w;
    const float delays[2] = {0.5f, 1.5f};
    EnemyFlameThrower* throwers[2];
    for (int k = 0; k < 2; ++k) throwers[k] = Thrower(w, {float(k) * 5, 10}, 90, delays[k], 2);
    std::vector<float> flagAt[2], flameAt[2];
    bool flag[2] = {false, false};
    size_t flames = 0;
    // Six seconds hold two shots from both throwers: the flags are due at 2.5 and 4.5 s for the
    // first and at 3.5 and 5.5 s for the second.
    for (int i = 1; i <= 6 * 60; ++i) {
        w.frames(1);
        const float t = float(i) / 60;
        for (int k = 0; k < 2; ++k) {
            const bool now = throwers[k]->anim->GetBool("fire");
            // The flag stays up for more than one frame, so just the change from down to up is
            // noted.
            if (now && !flag[k]) flagAt[k].push_back(t);
            flag[k] = now;
        }
        auto all = Flames(w);
        // A higher count means a flame has just left. Those within 0.2 of their start are taken as
        // new, and a start beyond x = 2 belongs to the thrower at 5 rather than the one at 0.
        if (all.size() > flames)
            for (auto* f : all)
                if (f->transform().position().x > -1 && std::fabs(f->fireStartPos.x - f->transform().position().x) < 0.2f)
                    flameAt[f->fireStartPos.x > 2 ? 1 : 0].push_back(t);
        flames = all.size();
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_GE(flagAt[k].size(), 2u);
        EXPECT_NEAR(flagAt[k][0], delays[k] + 2, 0.05f);
        EXPECT_NEAR(flagAt[k][1] - flagAt[k][0], 2, 0.05f);
        ASSERT_GE(flameAt[k].size(), 1u);
        EXPECT_NEAR(flameAt[k][0] - flagAt[k][0], 0.6f, 0.05f);  // the fire animation's length
    }
    EXPECT_NEAR(flagAt[1][0] - flagAt[0][0], 1, 0.05f);

    // Off and on again: the first shot comes delay + period later.
    throwers[0]->gameObject().SetActive(false);
    throwers[0]->gameObject().SetActive(true);
    int frames = 0;
    while (!throwers[0]->anim->GetBool("fire") && frames < 600) w.frames(1), ++frames;
    // The delay of 0.5 s and the period of 2 s run again in full. The cap of 600 frames ends the
    // wait after 10 s if no shot comes.
    EXPECT_NEAR(float(frames) / 60, 2.5f, 0.05f);
}

TEST(FlameThrower, AFrozenThrowerHoldsItsShot) {
    HazardWorld w;
    auto* thrower = Thrower(w, {0, 10}, 0, 0, 1);
    // The flag rose at 1 s and the flame is due at 1.6 s, so the freeze leaves about 0.4 s of the
    // animation to play. The 0.5 s after the thaw is just enough for it.
    w.seconds(1.2f);  // in the fire animation
    ASSERT_TRUE(thrower->anim->GetBool("fire"));
    thrower->Freeze();
    w.seconds(2);
    EXPECT_TRUE(Flames(w).empty());
    thrower->UnFreeze();
    w.seconds(0.5f);
    EXPECT_EQ(Flames(w).size(), 1u);
}

TEST(Flame, GoesAfterItsRangeOrOnTheGroundAndAFrozenOneFliesOnUntested) {
    enum class End { Range, Ground, Frozen };
    for (End end : {End::Range, End::Ground, End::Frozen}) {
        HazardWorld w;
        if (end == End::Ground) {
            std::vector<herotest::Cell> wall{{{2.5f, 0}, {3.5f, 0}, {3.5f, 10}, {2.5f, 10}}};
            w.ground(wall);
        }
        // Turned by 270 degrees, the flame flies to the right, toward the wall's face at x = 2.5.
        auto* flame = w.placed<FlameThrowerFire>("FlameThrowerFire", {0, 5}, 270);
        flame->fireSpeed = 6;
        flame->destroyDistance = 3;
        eng::Ref<eng::GameObject> ref = &flame->gameObject();
        w.frames(2);
        if (end == End::Frozen) {
            flame->Freeze();
            w.seconds(1);
            ASSERT_TRUE(ref);
            // Past twice its range of 3 and still there: while frozen it keeps its speed, but the
            // distance is not tested.
            EXPECT_GT(flame->transform().position().x, 5);
            EXPECT_NEAR(flame->rb->velocity().x, 6, 1e-3f);
            flame->UnFreeze();
            // The first updates after the thaw find it beyond its range and remove it.
            w.frames(2);
            EXPECT_FALSE(ref);
            continue;
        }
        // The wall's face is met after 0.375 s, the range is run after 0.5 s.
        SCOPED_TRACE(end == End::Ground ? "ground" : "range");
        // The two frames already run count too. For the wall the checks fall at about 0.33 s and
        // 0.45 s, the second still before the range would end the flight at 0.5 s, so it must be
        // the wall that removed the flame.
        w.seconds(end == End::Ground ? 0.3f : 0.45f);
        EXPECT_TRUE(ref);
        w.seconds(0.12f);
        EXPECT_FALSE(ref);
    }
}

TEST(Flame, ItsOwnSoundStopsWhileTheEffectsAreOff) {
    for (bool effects : {true, false}) {
        HazardWorld w;
        // This switch is static and outlives the world, so it has to be set before the flame is
        // placed and put back before the checks below.
        GameManager::Audio::isMusicOn = effects;
        w.placed<FlameThrowerFire>("FlameThrowerFire", {0, 5});
        w.frames(2);
        const auto playing = w.audio().playingClips();
        // Taken beside the list of playing clips because a sound started and stopped at once would
        // be missing from that list but still counted here.
        const int started = w.audio().countStarted("fireballFly");
        GameManager::Audio::isMusicOn = true;
        EXPECT_EQ(std::count(playing.begin(), playing.end(), "fireballFly"), effects ? 1 : 0) << effects;
        EXPECT_EQ(started, effects ? 1 : 0) << effects;  // not even for an instant
    }
}

TEST(Mace, StandsStillForItsDelayThenTurnsClockwiseAndAgainAfterReactivation) {
    HazardWorld w;
    auto* mace = w.placed<EnemyMace>("EnemyMace", {0, 8});
    mace->rotateSpeed = 90;
    mace->delaySec = 2;
    mace->gameObject().SetActive(false);
    mace->gameObject().SetActive(true);
    eng::GameObject& body = *mace->rotateBody;
    w.seconds(1.9f);
    EXPECT_NEAR(ZAngle(body), 0, 1e-3f);
    // The clock stands at 3 s, one second past the delay, which at 90 degrees per second is a
    // quarter turn.
    w.seconds(1.1f);  // 1 s of turning
    EXPECT_NEAR(std::remainder(ZAngle(body), 360.0f), -90, 2);
    // Clockwise from below the bolt: the ball swings to the left.
    eng::Vec3 ball = body.transform.Find("Ball")->position();
    // The ball hangs 2.35 units from the bolt at (0, 8), so after a quarter turn it is level with
    // the bolt.
    EXPECT_NEAR(ball.x, -2.35f, 0.1f);
    EXPECT_NEAR(ball.y, 8, 0.1f);

    mace->gameObject().SetActive(false);
    mace->gameObject().SetActive(true);
    // Reactivation restarts the delay but not the angle: the body waits where it was and turns on
    // from there. Half a second past the delay adds another 45 degrees.
    const float held = ZAngle(body);
    w.seconds(1.9f);
    EXPECT_NEAR(ZAngle(body), held, 1e-3f);
    w.seconds(0.6f);
    EXPECT_NEAR(std::remainder(ZAngle(body) - held, 360.0f), -45, 2);
}

TEST(Mace, AFrozenMaceHoldsItsAngle) {
    HazardWorld w;
    auto* mace = w.placed<EnemyMace>("EnemyMace", {0, 8});
    w.seconds(0.5f);
    mace->Freeze();
    const float angle = ZAngle(*mace->rotateBody);
    w.seconds(1);
    EXPECT_EQ(ZAngle(*mace->rotateBody), angle);
}

namespace {
// Each hazard placed where the hero stands (the mace's ball hangs on him).
struct Touch {
    const char* prefab;
    eng::Vec3 at;
    bool frozen;
};
// The mace's bolt sits at 3.1 so that its ball, 2.35 lower, hangs at about 0.75, within the hero's
// height.
const Touch kTouches[] = {
    {"EnemyCircularSaw", {0.9f, 0.6f}, false},
    {"EnemyCircularSaw", {0.9f, 0.6f}, true},
    {"EnemyFlameThrower", {0.75f, 0.45f}, false},
    {"FlameThrowerFire", {0.6f, 0.8f}, false},
    {"EnemyMace", {0.8f, 3.1f}, false},
    {"EnemyMace", {0.8f, 3.1f}, true},
};
}  // namespace

TEST(HazardContact, EachHazardCostsALifeFrozenOrNot) {
    for (const auto& c : kTouches) {
        SCOPED_TRACE(std::string(c.prefab) + (c.frozen ? " frozen" : ""));
        HazardWorld w;
        w.flatGround();
        w.standingHero({0, 0.01f});
        LifeCounter lives;
        eng::GameObject* hazard = w.place(c.prefab, c.at);
        // A flame at its normal speed would fly off, so it is held in place on the hero.
        if (auto* fire = hazard->GetComponent<FlameThrowerFire>()) fire->fireSpeed = 0;
        if (c.frozen) game::Enemy::FreezeAll(w.scene());
        // A hero at rest may have a sleeping body; waking it makes the physics take up the contact
        // with the hazard just placed on him.
        w.rb().WakeUp();
        w.seconds(0.5f);
        // Exactly one, although the two overlap for half a second: lasting contact does not go on
        // taking lives.
        EXPECT_EQ(lives.lost, 1);
    }
}

TEST(HazardContact, NoBubbleCapturesAHazard) {
    // Solid ones pop the bubble; it flies through a flame.
    const struct {
        // The mace is placed at 7.35 so that its ball, 2.35 below, is at the bubble's height of 5.
        const char* prefab;
        eng::Vec3 at;
        bool popsIt;
    } cases[] = {{"EnemyCircularSaw", {3, 5}, true}, {"EnemyFlameThrower", {3, 5}, true},
                 {"FlameThrowerFire", {3, 5}, false}, {"EnemyMace", {3, 7.35f}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        HazardWorld w;
        eng::GameObject* hazard = w.place(c.prefab, c.at);
        if (auto* fire = hazard->GetComponent<FlameThrowerFire>()) fire->fireSpeed = 0;
        auto prefab = eng::PrefabRef{w.engine->assets().prefab("prefabs/player/Bubble.json")};
        auto* shot = w.scene().Instantiate(prefab, eng::Vec3{0, 5, 0}, eng::Quat::identity())->GetComponent<game::BubbleFire>();
        shot->direction = 1;
        shot->fireDestroyDistance = 6;
        shot->speed = 8;
        eng::Ref<eng::GameObject> bubble = &shot->gameObject();
        // At 8 units per second the bubble would be at x = 4, beyond the hazard at 3 but short of
        // its range of 6. If it is gone by now, the hazard popped it.
        w.seconds(0.5f);  // past the hazard by then
        EXPECT_EQ(!bubble, c.popsIt);
        // The bubble's range is over after 0.75 s, so this also covers its end before the hazard
        // is checked for capture.
        w.seconds(0.5f);
        EXPECT_TRUE(hazard->activeInHierarchy());
        for (auto* enemy : hazard->GetComponentsInChildren<game::Enemy>()) EXPECT_TRUE(enemy->gameObject().activeSelf());
        EXPECT_EQ(w.scene().FindObjectOfType<game::EnemyInBubble>(), nullptr);
    }
}
