/*
 * Runs small creatures through a simulated world at 60 frames a second and checks how they fly,
 * crawl, turn, time out and sound. A test builds its own world, places a creature by prefab name,
 * sets its speed or path where it matters, and lets at least one frame pass before relying on its
 * state. The hero is the trigger: he is put on a creature, a few frames pass, and he is moved to x
 * = -100 so that one contact gives one reaction. Expected times come from path length over speed,
 * so frames spent in helpers count towards them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/BugBee.hpp"
#include "game/enemies/BugLadyBug.hpp"
#include "game/enemies/BugWorm.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/FlyingBugs.hpp"
#include "tests/enemies/HazardWorld.hpp"

using game::BugBee;
using game::BugCrawler;
using game::BugLadyBug;
using game::BugWorm;
using game::FlyingBugs;
using namespace hazardtest;

namespace {

// The hero drops in on a creature and is taken far away again.
void TouchThenLeave(HazardWorld& w, eng::Vec3 at) {
    // The first touch in a world creates the hero and later ones move the same hero, so a test can
    // touch repeatedly.
    if (!w.hero) w.spawnHero(at.xy());
    else w.hero->transform.setPosition({at.x, at.y, 0});
    // Speed left over from his previous stay would carry him off the spot during the frames below.
    w.rb().setVelocity({0, 0});
    w.rb().WakeUp();
    // These three frames are part of the measured time; callers add them back as 3 frames or 3/60
    // s.
    w.frames(3);
    w.hero->transform.setPosition({-100, 0, 0});
    w.rb().setVelocity({0, 0});
}

// Turned about its vertical axis from how it was placed.
bool FacesLeft(const eng::Component& c) { return c.transform().right().x < 0; }
// A half turn takes the right axis from +x to -x. The bee flies towards negative x unturned, so
// for it a true result means heading back to the right.
bool Turned(const eng::Component& c) { return FacesLeft(c); }

int Played(HazardWorld& w, const std::string& clip) { return w.audio().countStarted(clip); }

}  // namespace

TEST(Bee, FliesItsPathHoversThreeSecondsAndComesHomeFacingBack) {
    HazardWorld w;
    w.withSounds();
    auto* bee = w.placed<BugBee>("BugBee", {0, 1});
    bee->moveSpeed = 4;
    bee->waypoints = w.path({{-2, 2}, {-4, 3}, {-6, 2}});
    w.frames(1);
    ASSERT_EQ(bee->beeState, BugBee::State::Fly);
    // Drops whatever started during placement, so the count of one below belongs to the touch.
    w.audio().clearRecords();
    TouchThenLeave(w, {0, 0.3f});
    EXPECT_EQ(bee->beeState, BugBee::State::FlyAway);
    EXPECT_EQ(Played(w, "beeFlyAway"), 1);

    // Each point in turn, 2.24 + 2.24 + 2.24 units at 4 per second.
    std::vector<int> reached;
    // Read after the touch, when the bee has already flown for up to three frames; the 0.05 s
    // tolerance on the arrival time absorbs that.
    int index = bee->waypointIndex;
    float endOfPath = -1;
    for (int i = 0; i < 4 * 60 && endOfPath < 0; ++i) {
        w.frames(1);
        // Stores the index being left, not the new one, so a skipped waypoint would show as a gap
        // in 0, 1, 2.
        if (bee->waypointIndex != index) reached.push_back(index);
        index = bee->waypointIndex;
        // Index 3 is one past the last of three waypoints. If it is never reached, endOfPath stays
        // -1 and the time check fails.
        if (index == 3) endOfPath = float(i + 1) / 60;
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(endOfPath, 6.71f / 4, 0.05f);
    w.frames(1);
    EXPECT_EQ(bee->beeState, BugBee::State::Fly);  // hovering at the end
    // Together with the 0.2 s step further down this brackets the three second hover: still there
    // at about 2.9 s, leaving by about 3.1 s.
    w.seconds(2.9f);
    EXPECT_EQ(bee->beeState, BugBee::State::Fly);
    EXPECT_NEAR(bee->transform().position().x, -6, 1e-4f);
    EXPECT_FALSE(Turned(*bee));
    w.seconds(0.2f);
    EXPECT_EQ(bee->beeState, BugBee::State::Return);
    EXPECT_TRUE(Turned(*bee));  // to fly back
    // Straight home from (-6, 2) to (0, 1) is 6.08 units, about 1.5 s at 4 per second, so two
    // seconds are enough.
    w.seconds(2);
    EXPECT_EQ(bee->beeState, BugBee::State::Fly);
    EXPECT_LT(eng::Vec2::Distance(bee->transform().position().xy(), {0, 1}), 0.1f);
    EXPECT_EQ(Played(w, "beeFlyAway"), 1);
}

TEST(Bee, ATouchWhileItHoversSendsItOffAgainAndThePendingTimerTurnsItHome) {
    HazardWorld w;
    auto* bee = w.placed<BugBee>("BugBee", {0, 1});
    bee->moveSpeed = 10;
    bee->waypoints = w.path({{-2, 1}, {-4, 1}});
    w.frames(1);
    TouchThenLeave(w, {0, 0.3f});
    int frame = 0;
    while (bee->beeState != BugBee::State::Fly) w.frames(1), ++frame;
    const int hoverFrom = frame;  // its timer runs from here
    w.seconds(1);
    frame += 60;
    // The bee now hovers at its last waypoint, x = -4, so the hero has to go there rather than to
    // its starting place.
    TouchThenLeave(w, {-4, 0.3f});
    frame += 3;
    EXPECT_EQ(bee->beeState, BugBee::State::FlyAway);
    EXPECT_EQ(bee->waypointIndex, 0);  // the path again from its start
    while (bee->beeState != BugBee::State::Return && frame < 600) w.frames(1), ++frame;
    // The second trip, from -4 to -2 and back, takes 0.4 s at speed 10 and ends about 1.4 s after
    // the first hover began. A timer restarted there would fire near 4.4 s, so 3 s shows that the
    // first one still counts.
    EXPECT_NEAR(float(frame - hoverFrom) / 60, 3, 0.05f);
    EXPECT_NEAR(bee->transform().position().x, -4, 1e-4f);  // homeward from where it hovers
    EXPECT_TRUE(Turned(*bee));
}

TEST(LadyBug, TurnsOnlyOnTheFirstTouchAndCalmsDownAfterItsTimeFromThere) {
    HazardWorld w;
    w.withSounds();
    w.flatGround();
    auto* bug = w.placed<BugLadyBug>("BugLadyBug", {0, 0});
    w.frames(1);
    ASSERT_FALSE(FacesLeft(*bug));
    ASSERT_FLOAT_EQ(bug->speed, bug->normalSpeed);
    w.audio().clearRecords();
    // The bug keeps walking, so the touch is aimed at its current position.
    TouchThenLeave(w, bug->transform().position() + eng::Vec3{0, 0.2f});
    EXPECT_TRUE(FacesLeft(*bug));
    EXPECT_FLOAT_EQ(bug->speed, bug->runawaySpeed);
    w.seconds(1);
    TouchThenLeave(w, bug->transform().position() + eng::Vec3{0, 0.2f});
    EXPECT_TRUE(FacesLeft(*bug));  // no second turn
    EXPECT_EQ(Played(w, "ladyBugRun"), 1);
    const float first = 3.0f / 60;  // when the first touch happened, near enough
    // Ends about 0.05 s short of the calm-down time counted from the first touch; the next 0.2 s
    // passes it by about 0.15 s. Had the second touch restarted the time, the bug would still be
    // running then, since that touch came over a second later.
    w.seconds(float(bug->calmDownTimeSec) - 1 - first - 0.1f);
    EXPECT_FLOAT_EQ(bug->speed, bug->runawaySpeed);
    w.seconds(0.2f);
    EXPECT_FLOAT_EQ(bug->speed, bug->normalSpeed);
    // It ran off the way it turned.
    EXPECT_LT(bug->transform().position().x, -2);
}

TEST(Crawlers, TurnAtALedgeAndAtAWallInEitherDirection) {
    struct Case {
        const char* prefab;
        const char* ground;
        float minX, maxX;  // where the creature's point may go
    } cases[] = {
        {"BugWorm", "ledges", -3, 3},
        {"BugWorm", "wall on the left", -2, 3},
        {"BugLadyBug", "wall on the left", -2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + ", " + c.ground);
        HazardWorld w;
        std::vector<herotest::Cell> cells;
        const bool wall = std::string(c.ground) != "ledges";
        // The wall is a block from x = -3 to -2, two units high, with ground running on behind it
        // to -6. The bug therefore meets a wall and no ledge on that side, and its limit is the
        // block's right face at -2.
        herotest::HeroWorld::row(cells, wall ? -6 : -3, 3, 0);
        if (wall) cells.push_back({{-3, 0}, {-2, 0}, {-2, 2}, {-3, 2}});
        w.ground(cells);
        auto* bug = w.placed<BugCrawler>(c.prefab, {0, 0});
        bug->normalSpeed = 2;
        w.frames(1);
        // Sets the current speed as well as the normal one, so the pace is 2 whichever of them the
        // bug moves by.
        bug->speed = 2;
        float lo = 0, hi = 0;
        int turns = 0;
        bool left = FacesLeft(*bug);
        for (int i = 0; i < 10 * 60; ++i) {
            w.frames(1);
            const float x = bug->transform().position().x;
            lo = std::min(lo, x), hi = std::max(hi, x);
            if (FacesLeft(*bug) != left) ++turns, left = !left;
            // Compared exactly: neither a ledge nor a wall may shift the bug off the height it was
            // placed at.
            EXPECT_EQ(bug->transform().position().y, 0);
        }
        // Ten seconds at speed 2 is 20 units. Between ledges at -3 and 3, four turns made exactly
        // at the edges would need 3 + 6 + 6 + 6 = 21, so the bug has to turn slightly short of
        // them.
        EXPECT_GE(turns, 4);
        EXPECT_GT(lo, c.minX);
        // The limits work in pairs: it must stay inside the edge, yet come within one unit of it
        // before turning.
        EXPECT_LT(lo, c.minX + 1);
        EXPECT_LT(hi, c.maxX);
        EXPECT_GT(hi, c.maxX - 1);
    }
}

TEST(LadyBug, ItsFootstepsStopWhileTheEffectsAreOff) {
    for (bool effects : {true, false}) {
        HazardWorld w;
        w.flatGround();
        // This flag is what switches the footsteps here, despite its name. It is set before the
        // bug is placed so that its very first frame sees it.
        GameManager::Audio::isMusicOn = effects;
        w.placed<BugLadyBug>("BugLadyBug", {0, 0});
        w.frames(2);
        const auto playing = w.audio().playingClips();
        const int started = w.audio().countStarted("ladyBugWalk");
        // The flag is static and outlives this world, so it is put back before the checks, once
        // both results have been captured.
        GameManager::Audio::isMusicOn = true;
        EXPECT_EQ(std::count(playing.begin(), playing.end(), "ladyBugWalk"), effects ? 1 : 0) << effects;
        EXPECT_EQ(started, effects ? 1 : 0) << effects;  // not even for an instant
    }
}

TEST(Butterflies, FlutterAlongTheirPathAndGoWithTheirContainerAtItsEnd) {
    for (size_t points : {size_t(0), size_t(2)}) {
        SCOPED_TRACE(points);
        HazardWorld w;
        w.withSounds();
        eng::GameObject* container = w.place("FlyingBugs", {0, 1});
        // Turns false once the container is destroyed, whereas the plain pointer to its component
        // would dangle; hence ref is tested before bugs is used.
        eng::Ref<eng::GameObject> ref = container;
        auto* bugs = container->GetComponentInChildren<FlyingBugs>();
        bugs->moveSpeed = 4;
        const std::vector<eng::Vec3> path{{2, 3}, {4, 6}};
        bugs->waypoints = w.path(std::vector<eng::Vec3>(path.begin(), path.begin() + long(points)));
        w.frames(1);
        w.audio().clearRecords();
        w.spawnHero({0, 0.2f});
        int frames = 0;
        // Without a path they are gone in the frame they take off, so ask the
        // reference before the component.
        while (ref && !bugs->flying && frames < 10) w.frames(1), ++frames;
        ASSERT_LT(frames, 10) << "the hero did not startle them";
        w.hero->transform.setPosition({-100, 0, 0});
        if (points == 0) {
            if (ref) w.frames(1);
            EXPECT_FALSE(ref);
        } else {
            ASSERT_TRUE(ref);
            ASSERT_TRUE(bugs->flying);
            // Half a second covers about 2 units of the first leg's 2.83, so the first waypoint is
            // still ahead.
            w.seconds(0.5f);
            ASSERT_TRUE(ref);
            EXPECT_EQ(bugs->waypointIndex, 0);
            // 2.83 + 3.61 units at 4 per second: the end of the path comes
            // about 1.1 s later, and they go the frame after it.
            int steps = 0;
            while (ref && bugs->waypointIndex < 2 && steps < 120) w.frames(1), ++steps;
            ASSERT_TRUE(ref) << "gone before the end of their path";
            EXPECT_EQ(bugs->waypointIndex, 2);
            // Exact equality: they must stand on the last waypoint itself, not merely near it,
            // before they vanish.
            EXPECT_EQ(bugs->transform().position(), path[1]);
            w.frames(2);
            EXPECT_FALSE(ref);
        }
        // Holds for both cases: even with no path to fly, the sound is started before they go.
        EXPECT_EQ(Played(w, "butterflyFlyAway"), 1);
    }
}

TEST(Creatures, AreNoEnemiesAndCarryOnThroughAFreeze) {
    HazardWorld w;
    w.flatGround();
    auto* bee = w.placed<BugBee>("BugBee", {0, 1});
    bee->waypoints = w.path({{-3, 2}});
    auto* worm = w.placed<BugWorm>("BugWorm", {5, 0});
    eng::GameObject* butterflies = w.place("FlyingBugs", {10, 3});
    for (eng::GameObject* o : {&bee->gameObject(), &worm->gameObject(), butterflies})
        EXPECT_TRUE(o->GetComponentsInChildren<game::Enemy>(true).empty()) << o->name;
    w.frames(1);
    game::Enemy::FreezeAll(w.scene());
    LifeCounter lives;
    // Taken after the freeze, so the distance below is covered entirely while it is in force.
    const float x = worm->transform().position().x;
    w.seconds(1);
    EXPECT_NEAR(worm->transform().position().x, x + worm->normalSpeed, 0.02f);
    TouchThenLeave(w, {0, 0.3f});
    EXPECT_EQ(bee->beeState, BugBee::State::FlyAway);
    w.seconds(0.5f);
    // The waypoint lies 3 units left and 1 up, so real flight shows mainly as falling x; the state
    // alone would not prove movement.
    EXPECT_LT(bee->transform().position().x, -0.5f);
    EXPECT_EQ(lives.lost, 0);
}
