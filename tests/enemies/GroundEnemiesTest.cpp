/*
 * Runs ground enemies and their projectiles through a simulated world and checks what can be
 * observed from outside: state fields, velocities, positions, animator flags and the hero's speed.
 * A test builds a fresh KindsWorld, places prefabs in it and overwrites tunable fields such as
 * wait times before the clock moves far. It then advances time with seconds() or frames() and
 * reads the enemy again. The waits add up along a test, so the sample points sit a little before
 * and after an expected change, and altering one wait shifts the checks that follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/enemies/EnemyBiteHerb.hpp"
#include "game/enemies/EnemyJumper.hpp"
#include "game/enemies/EnemyLogg.hpp"
#include "game/enemies/EnemyOrko.hpp"
#include "game/enemies/EnemySpider.hpp"
#include "game/enemies/OrkoBone.hpp"
#include "game/enemies/SpiderNet.hpp"
#include "tests/enemies/EnemyKindsWorld.hpp"

using namespace enemytest;
using game::EnemyJumper;
using game::EnemyLogg;
using game::EnemyOrko;

namespace {
constexpr const char* kJumper = "prefabs/enemies/EnemyJumper.json";
constexpr const char* kLog = "prefabs/enemies/EnemyLogg.json";
constexpr const char* kOrc = "prefabs/enemies/EnemyOrko.json";
constexpr const char* kSpider = "prefabs/enemies/EnemySpider.json";
constexpr const char* kNet = "prefabs/enemies/SpiderNet.json";
constexpr const char* kHerb = "prefabs/enemies/EnemyBiteHerb.json";

// Counts the recorded plays of one clip by exact name. Without a null device it gives -1, which
// matches neither the 0 nor the 1 its callers expect, so a missing recorder fails the test instead
// of looking like silence.
int playedCount(KindsWorld& w, const std::string& clip) {
    auto* device = eng::AudioSystem::of(*w.engine)->nullDevice();
    if (!device) return -1;
    return int(std::count_if(device->records().begin(), device->records().end(),
                             [&](const eng::AudioRecord& r) { return r.clip == clip; }));
}
}  // namespace

TEST(Jumper, WaitsThenRisesForItsJumpTimeAndFallsBackToWait) {
    KindsWorld w;
    w.flatGround();
    auto* j = w.placeEnemy<EnemyJumper>(kJumper, {0, 0.01f});
    // Equal bounds leave 1 s as the one possible wait, so the samples at 0.9 s and 1.1 s fall on
    // either side of the hop.
    j->idleTimeMin = j->idleTimeMax = 1;
    j->jumpTime = 0.4f;
    j->jumpForce = 5;
    w.seconds(0.9f);
    EXPECT_EQ(j->jumperState, EnemyJumper::JumperState::IDLE);
    EXPECT_TRUE(j->catchable);
    EXPECT_NEAR(j->transform().position().y, 0, 0.05f);
    EXPECT_EQ(playedCount(w, "enemyJump"), 0);

    w.seconds(0.2f);  // 1.1 s: rising at the jump speed
    EXPECT_EQ(j->jumperState, EnemyJumper::JumperState::JUMPING);
    EXPECT_NEAR(j->rb->velocity().y, 5, 0.3f);
    EXPECT_NEAR(j->rb->velocity().x, 0, 1e-4);
    EXPECT_TRUE(animBool(j, "jump"));
    EXPECT_FALSE(animBool(j, "grounded"));
    EXPECT_EQ(playedCount(w, "enemyJump"), 1);

    w.seconds(0.35f);  // 1.45 s: the rise is over
    EXPECT_EQ(j->jumperState, EnemyJumper::JumperState::FALLING);
    const float top = j->transform().position().y;
    // A rise of 0.4 s at 5 units per second gives 2 units. The margin of 0.3 covers the frame
    // steps and the short stretch of falling between 1.4 s and this sample at 1.45 s.
    EXPECT_NEAR(top, 5 * 0.4f, 0.3f);
    EXPECT_TRUE(animBool(j, "jump"));

    // Long enough to land from about 2 units, yet too short for a fresh 1 s wait begun on landing
    // to run out, so the jumper must be found idle.
    w.seconds(1);
    EXPECT_EQ(j->jumperState, EnemyJumper::JumperState::IDLE);
    EXPECT_NEAR(j->transform().position().y, 0, 0.05f);
    EXPECT_FALSE(animBool(j, "jump"));
    EXPECT_TRUE(animBool(j, "grounded"));
    EXPECT_NEAR(j->currentJumpTime, 0.4f, 1e-5);  // ready for the next hop
}

// Frozen in its rise: gravity takes over, and the rest of the rise waits.
TEST(Jumper, FrozenInItsRiseFallsAndFinishesTheRiseWhenUnfrozen) {
    KindsWorld w;
    w.flatGround();
    auto* j = w.placeEnemy<EnemyJumper>(kJumper, {0, 0.01f});
    j->idleTimeMin = j->idleTimeMax = 1;
    j->jumpTime = 0.6f;
    // The hop starts at 1 s, so about 0.2 s of the 0.6 s rise is spent and about 0.4 s remains
    // when the freeze comes.
    w.seconds(1.2f);
    ASSERT_EQ(j->jumperState, EnemyJumper::JumperState::JUMPING);
    w.freezeAll();
    const float left = j->currentJumpTime;
    w.seconds(0.3f);
    EXPECT_LT(j->rb->velocity().y, 0);
    // Compared exactly: the countdown must not lose even one frame while frozen, and the state
    // stays JUMPING although the body is falling.
    EXPECT_EQ(j->currentJumpTime, left);
    EXPECT_EQ(j->jumperState, EnemyJumper::JumperState::JUMPING);
    w.unfreezeAll();
    // One frame is enough for the rise to set its speed again over the falling speed gained while
    // frozen.
    w.frames(1);
    EXPECT_NEAR(j->rb->velocity().y, j->jumpForce, 0.3f);
    w.seconds(left + 0.05f);
    EXPECT_EQ(j->jumperState, EnemyJumper::JumperState::FALLING);
}

TEST(Log, RunsThenStandsLookingUpForThreeAndAHalfSeconds) {
    KindsWorld w;
    w.flatGround(-40, 40);
    auto* log = w.placeEnemy<EnemyLogg>(kLog, {0, 0.01f});
    w.frames(2);
    // The run length can lie anywhere from 3.5 s to 7 s, so the later waits are worked out from
    // the value read here instead of from a fixed number.
    const float run = log->defaultRunSeconds;
    ASSERT_GE(run, 3.5f);
    ASSERT_LE(run, 7.0f);
    w.seconds(run - 0.2f);
    EXPECT_EQ(log->currentLoggState, EnemyLogg::LoggState::RUN);
    EXPECT_NEAR(std::fabs(log->rb->velocity().x), log->speed, 1e-3);
    EXPECT_TRUE(log->catchable);
    EXPECT_TRUE(animBool(log, "run"));

    // Crosses the end of the run and lands about 0.2 s into the look up. The next wait of 3.1 s
    // brings that to about 3.3 s, still under 3.5 s, and the last 0.4 s brings it to about 3.7 s,
    // when the log runs again.
    w.seconds(0.4f);
    EXPECT_EQ(log->currentLoggState, EnemyLogg::LoggState::LOOKUP);
    EXPECT_NEAR(log->rb->velocity().x, 0, 1e-3);
    EXPECT_FALSE(log->catchable);
    EXPECT_FALSE(animBool(log, "run"));
    const float x = log->transform().position().x;
    w.seconds(3.1f);
    EXPECT_EQ(log->currentLoggState, EnemyLogg::LoggState::LOOKUP);
    EXPECT_NEAR(log->transform().position().x, x, 1e-3);

    w.seconds(0.4f);
    EXPECT_EQ(log->currentLoggState, EnemyLogg::LoggState::RUN);
    EXPECT_TRUE(log->catchable);
    // About 0.2 s of the new run is spent by now, so the countdown can match only if it was
    // refilled with the length read at the start.
    EXPECT_NEAR(log->runSeconds, run - 0.2f, 0.05f);  // the same run length every time
}

TEST(Log, TurnsAtALedge) {
    KindsWorld w;
    w.flatGround(-3, 30);  // floor ends 3 units to its left
    auto* log = w.placeEnemy<EnemyLogg>(kLog, {0, 0.01f});
    float minX = 0;
    // The leftmost point is tracked frame by frame because the final position, taken after the
    // turn, would not show how near the edge the log came.
    for (int i = 0; i < 120; ++i) {
        w.frames(1);
        minX = std::min(minX, log->transform().position().x);
    }
    EXPECT_EQ(log->moveInput, 1);
    EXPECT_GT(minX, -3);
    // A log that had stepped off would be below the floor's height of 0.
    EXPECT_GT(log->transform().position().y, -0.1f);
}

TEST(Orc, StopsToThrowABoneAheadThatArcsAndGoesAfterItsDistance) {
    KindsWorld w;
    w.flatGround(-40, 40);
    auto* orc = w.placeEnemy<EnemyOrko>(kOrc, {10, 0.01f});
    orc->fireAfterSeconds = 0.5f;
    w.seconds(0.6f);
    ASSERT_EQ(orc->currentOrcoState, EnemyOrko::OrkoState::FIRE);
    EXPECT_NEAR(orc->rb->velocity().x, 0, 1e-3);
    EXPECT_GE(orc->fireAfterSeconds, 2.5f);  // the next throw is drawn at once
    EXPECT_LE(orc->fireAfterSeconds, 5.0f);

    game::OrkoBone* bone = nullptr;
    // The FIRE state comes before the bone exists, so the scene is polled for up to 60 frames
    // until one turns up.
    for (int i = 0; i < 60 && !bone; ++i) {
        w.frames(1);
        bone = w.scene().FindObjectOfType<game::OrkoBone>();
    }
    ASSERT_NE(bone, nullptr);
    EXPECT_EQ(bone->boneDirection, -1);
    EXPECT_EQ(bone->boneSpeed, 6);
    // The reference turns false once the bone is destroyed, which the raw pointer cannot show. The
    // loop below tests it before each use of the pointer.
    eng::Ref<eng::GameObject> ref = &bone->gameObject();
    // Copied while the bone is alive, since the checks after the loop still need it when the bone
    // is gone.
    const eng::Vec3 start = bone->fireStartPos;
    float farthest = 0, lowest = start.y;
    eng::Vec3 last = start;
    while (ref) {
        last = bone->transform().position();
        farthest = std::max(farthest, eng::Vec3::Distance(start, last));
        lowest = std::min(lowest, last.y);
        w.frames(1);
        ASSERT_LT(w.engine->scene().objectCount(), 1000u);
        // Ends the loop for a bone that is not removed at its range of 10, so that the check below
        // fails instead of the test hanging.
        if (farthest > 20) break;
    }
    EXPECT_FALSE(ref);
    EXPECT_LT(last.x, start.x);         // ahead of the orc, who walked left
    EXPECT_LT(lowest, start.y - 0.2f);  // its gravity bent the path down
    // Positions are sampled before each frame, so the last one seen lies up to a frame's travel
    // short of the 10 units at which the bone goes.
    EXPECT_GT(farthest, 9.8f);
    EXPECT_LE(farthest, 10.0f);

    w.seconds(1);
    EXPECT_EQ(orc->currentOrcoState, EnemyOrko::OrkoState::RUN);
    EXPECT_FALSE(animBool(orc, "fire"));
    EXPECT_NEAR(std::fabs(orc->rb->velocity().x), orc->speed, 1e-3);
}

TEST(Orc, ABoneThrownAtAWallBreaksOnIt) {
    KindsWorld w;
    std::vector<Cell> cells;
    herotest::HeroWorld::row(cells, -20, 20, 0);
    KindsWorld::wall(cells, 6, 3);
    w.ground(cells);
    auto* orc = w.placeEnemy<EnemyOrko>(kOrc, {3, 0.01f});
    w.frames(1);
    orc->Flip();  // to face the wall
    ASSERT_EQ(orc->moveInput, 1);
    // Set after the turn, so the throw comes soon and toward the wall rather than to the left.
    orc->fireAfterSeconds = 0.1f;
    game::OrkoBone* bone = nullptr;
    for (int i = 0; i < 90 && !bone; ++i) {
        w.frames(1);
        bone = w.scene().FindObjectOfType<game::OrkoBone>();
    }
    ASSERT_NE(bone, nullptr);
    eng::Ref<eng::GameObject> ref = &bone->gameObject();
    float maxX = 0;
    for (int i = 0; i < 60 && ref; ++i) {
        maxX = std::max(maxX, bone->transform().position().x);
        w.frames(1);
    }
    EXPECT_FALSE(ref);
    // The bone reached the wall near x = 6 and did not pass through it. Its range of 10 from an
    // orc near x = 3 would have carried it much farther, so the range cannot be what removed it.
    EXPECT_GT(maxX, 5.5f);
    EXPECT_LT(maxX, 6.3f);
}

// Let out of a bubble while a freeze runs, the orc walks on at once with a
// fresh throw countdown (the other enemies freeze on release).
TEST(Orc, ReactivatedItIsUnfrozenAndStartsANewRun) {
    KindsWorld w;
    w.flatGround();
    auto* orc = w.placeEnemy<EnemyOrko>(kOrc, {0, 0.01f});
    orc->fireAfterSeconds = 0.2f;
    w.seconds(0.3f);
    ASSERT_EQ(orc->currentOrcoState, EnemyOrko::OrkoState::FIRE);
    orc->Freeze();
    // Switching the object off and on stands for capture and release. No frame runs in between, so
    // the checks below see what activation itself sets up, not something a later update does.
    orc->gameObject().SetActive(false);
    orc->gameObject().SetActive(true);
    EXPECT_FALSE(orc->freeze);
    EXPECT_EQ(orc->currentOrcoState, EnemyOrko::OrkoState::RUN);
    EXPECT_GE(orc->fireAfterSeconds, 2.5f);
    EXPECT_TRUE(orc->catchable);
}

TEST(Spider, LeavesANetAtEachInterval) {
    KindsWorld w;
    w.flatGround();
    w.standingHero({-15, 0.01f});  // nets need a hero to hold
    auto* spider = w.placeEnemy<game::EnemySpider>(kSpider, {0, 0.01f});
    spider->spiderFireTime = 1;
    // The samples fall at 0.9, 1.9, 2.9 and 3.9 s, just before the next net is due at 1, 2, 3 and
    // 4 s. The count is of nets still in the scene, so the first one must also outlast the test.
    const int at[] = {0, 1, 2, 3};
    for (int seconds = 0; seconds < 4; ++seconds) {
        w.seconds(seconds == 0 ? 0.9f : 1.0f);
        EXPECT_EQ(w.count<game::SpiderNet>(), at[seconds]) << "after " << seconds + 0.9f << " s";
    }
    auto nets = w.scene().FindObjectsOfType<game::SpiderNet>();
    ASSERT_FALSE(nets.empty());
    // On flat ground the spider's height stays the same, so it does not matter which net is last
    // in the list.
    EXPECT_NEAR(nets.back()->transform().position().y, spider->transform().position().y - 0.3f, 0.05f);
}

namespace {
// Lays a net under the hero's feet, as a spider does.
game::SpiderNet* netAt(KindsWorld& w, float x, float lifeTime) {
    auto* net = w.place(kNet, {x, -0.3f})->GetComponent<game::SpiderNet>();
    // Set before a frame has run on the new net, so its life is measured from this value.
    net->netLifeTime = lifeTime;
    return net;
}
}  // namespace

TEST(SpiderNet, SlowsTheHeroAndStopsHisJumpsUntilItIsGone) {
    KindsWorld w;
    w.flatGround();
    w.standingHero({0, 0.01f});
    // Read before a net can touch him, as the speed that must come back at the end.
    const float normal = w.pc->speed;
    eng::Ref<eng::GameObject> net = &netAt(w, 1.5f, 1.5f)->gameObject();
    w.pc->RightPressed();
    // Half a second of running takes the hero from x = 0 into the net at 1.5.
    w.seconds(0.5f);
    EXPECT_FLOAT_EQ(w.pc->speed, 0.1f);
    EXPECT_FALSE(w.pc->canJump);
    const float y = w.pos().y;
    w.pc->JumpPressed();
    w.seconds(0.3f);
    EXPECT_NEAR(w.pos().y, y, 0.05f);
    // The clock is now at 1.6 s, past the net's life of 1.5 s. It is still there and still holds
    // the hero until its animation ends near 2.1 s; the last wait ends at 2.3 s.
    w.seconds(0.8f);  // lifetime over: the gone animation plays
    EXPECT_TRUE(net);
    EXPECT_FLOAT_EQ(w.pc->speed, 0.1f);
    w.seconds(0.7f);
    EXPECT_FALSE(net);
    EXPECT_FLOAT_EQ(w.pc->speed, normal);
    EXPECT_TRUE(w.pc->canJump);
}

// A second net laid while the first holds the hero: he walks normally again
// only once the last of them is gone, whichever goes first.
TEST(SpiderNet, TwoNetsReleaseTheHeroWhenTheLastIsGone) {
    // The first case ends the first net at 1.6 s and the second at 3.4 s. The other case turns the
    // order round, with 3.6 s and 1.9 s, so a release tied to one particular net fails in one of
    // them.
    struct Case {
        float firstLife, secondLife;
    } cases[] = {{1.0f, 2.5f}, {3.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.firstLife << " / " << c.secondLife);
        KindsWorld w;
        w.flatGround();
        w.standingHero({0, 0.01f});
        const float normal = w.pc->speed;
        eng::Ref<eng::GameObject> first = &netAt(w, 0.5f, c.firstLife)->gameObject();
        w.pc->RightPressed();
        w.seconds(0.3f);
        ASSERT_FLOAT_EQ(w.pc->speed, 0.1f);
        eng::Ref<eng::GameObject> second = &netAt(w, w.pos().x, c.secondLife)->gameObject();
        // Each net is removed when its lifetime and its 0.6 s gone animation are over.
        const float firstGone = c.firstLife + 0.6f, secondGone = 0.3f + c.secondLife + 0.6f;
        const float sooner = std::min(firstGone, secondGone), later = std::max(firstGone, secondGone);
        // The 0.3 s already run is taken off, and 0.1 s is added to be clear of the removal. In
        // the first case this stops at 1.7 s.
        w.seconds(sooner + 0.1f - 0.3f);
        // Exactly one net is left, whichever it is.
        EXPECT_NE(bool(first), bool(second));
        EXPECT_FLOAT_EQ(w.pc->speed, 0.1f);
        EXPECT_FALSE(w.pc->canJump);
        w.seconds(later - sooner);
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        EXPECT_FLOAT_EQ(w.pc->speed, normal);
        EXPECT_TRUE(w.pc->canJump);
    }
}

TEST(BiteHerb, FacesTheHeroOnlyWithinRangeAndSnapsWhileHeIsNear) {
    KindsWorld w;
    auto* herb = w.placeEnemy<game::EnemyBiteHerb>(kHerb, {0, 0});
    herb->distanceToAttack = 3;
    // A bare object with the player's tag is enough here, and having no body it stays where each
    // step puts it.
    eng::GameObject* hero = w.scene().CreateObject("Hero");
    hero->tag = "Player";
    using D = game::EnemyBiteHerb::HerbDirection;
    // The steps run in order on one herb, because out of range it keeps its last facing: at 4 it
    // still looks left from the step at -2, and at 3.1 it still looks right from the step at 2.9.
    struct Step {
        float heroX;
        bool attacking;
        D facing;
    } steps[] = {
        {5, false, D::LEFT},  {2, true, D::RIGHT},  {-2, true, D::LEFT},  {-5, false, D::LEFT},
        {4, false, D::LEFT},  {2.9f, true, D::RIGHT}, {3.1f, false, D::RIGHT}, {2.5f, true, D::RIGHT},
    };
    for (const auto& s : steps) {
        hero->transform.setPosition({s.heroX, 0, 0});
        w.frames(2);
        EXPECT_EQ(herb->isAttacking, s.attacking) << "hero at " << s.heroX;
        EXPECT_EQ(animBool(herb, "attack"), s.attacking) << "hero at " << s.heroX;
        EXPECT_EQ(herb->herbDirection, s.facing) << "hero at " << s.heroX;
        // The model looks left when unturned, so facing right is half a turn about the vertical
        // axis.
        EXPECT_NEAR(herb->transform().eulerAngles().y, s.facing == D::RIGHT ? 180 : 0, 0.5f) << "hero at " << s.heroX;
    }
}

// The speed a walker is given is the speed it walks at on flat ground (the
// ground's friction must not brake it in the physics steps between frames),
// and frozen it still comes to rest where it is.
TEST(Walkers, WalkAtTheirSpeedAndStopWhenFrozen) {
    // The speed is not read through Enemy, so the known kinds are tried in turn. Another kind
    // gives 0, which the assertion in the loop turns into a failure.
    auto speedOf = [](game::Enemy* e) {
        if (auto* b = dynamic_cast<game::EnemyBase*>(e)) return b->speed;
        if (auto* l = dynamic_cast<EnemyLogg*>(e)) return l->speed;
        if (auto* o = dynamic_cast<EnemyOrko*>(e)) return o->speed;
        return 0.0f;
    };
    // Not stopped for a look up or a throw.
    auto walking = [](game::Enemy* e) {
        if (auto* l = dynamic_cast<EnemyLogg*>(e)) return l->currentLoggState == EnemyLogg::LoggState::RUN;
        if (auto* o = dynamic_cast<EnemyOrko*>(e)) return o->currentOrcoState == EnemyOrko::OrkoState::RUN;
        return true;
    };
    for (const char* prefab : {"prefabs/enemies/EnemyBase.json", kSpider, kLog, kOrc}) {
        SCOPED_TRACE(prefab);
        KindsWorld w;
        w.flatGround(-40, 40);
        auto* enemy = w.placeEnemy<game::Enemy>(prefab, {0, 0.01f});
        ASSERT_TRUE(enemy);
        ASSERT_GT(speedOf(enemy), 0);
        // Lets the walker settle on the floor and reach its speed before the distance is measured.
        w.seconds(0.5f);
        ASSERT_TRUE(walking(enemy));
        const float x0 = enemy->transform().position().x;
        w.seconds(1);
        ASSERT_TRUE(walking(enemy));
        // Over exactly one second the distance walked equals the speed in number, so friction that
        // costs more than 2 percent shows up.
        EXPECT_NEAR(std::fabs(enemy->transform().position().x - x0), speedOf(enemy), 0.02f * speedOf(enemy));

        w.freezeAll();
        // Half a second is allowed for coming to rest; after that it may drift by no more than
        // 0.01 in a whole second.
        w.seconds(0.5f);
        const float xFrozen = enemy->transform().position().x;
        w.seconds(1);
        EXPECT_NEAR(enemy->transform().position().x, xFrozen, 0.01f);
    }
}
