/*
 * Steps small scenes frame by frame to pin down how a walking enemy patrols, freezes, gets caught
 * and harms the hero, and how a bubble shot flies and ends. EnemyWorld supplies the actors:
 * walker() and shoot() place prefabs, while capture() goes straight to the held state without
 * firing. Tests then set public fields, advance time and read the state back. Objects that may be
 * destroyed on the way are held through eng::Ref, which turns false once its object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteRenderer.hpp"
#include "game/enemies/Enemy.hpp"
#include "game/enemies/EnemyBase.hpp"
#include "game/enemies/EnemyInBubble.hpp"
#include "game/enemies/GameEnemyControler.hpp"
#include "game/player/BubbleFire.hpp"
#include "game/player/PlayerEnemyCollision.hpp"
#include "tests/player/HeroWorld.hpp"

using game::EnemyBase;
using game::EnemyInBubble;
using namespace herotest;

namespace {

struct EnemyWorld : HeroWorld {
    eng::PrefabRef prefab(const std::string& p) { return eng::PrefabRef{engine->assets().prefab(p)}; }
    // A patrolling enemy under its container; returns the enemy component.
    EnemyBase* walker(eng::Vec2 at) {
        eng::GameObject* box = scene().Instantiate(prefab("prefabs/enemies/EnemyBase.json"), eng::Vec3{at.x, at.y, 0},
                                                   eng::Quat::identity());
        // The prefab's root is the container, so the enemy itself is looked up among its children.
        return box->GetComponentInChildren<EnemyBase>();
    }
    // `distance` divided by the speed of 8 gives the flight time, so 3 units take 0.375 s. `power`
    // becomes the time the enemy is held after a hit.
    game::BubbleFire* shoot(eng::Vec2 from, float direction, float distance = 8, float power = 5) {
        eng::GameObject* b =
            scene().Instantiate(prefab("prefabs/player/Bubble.json"), eng::Vec3{from.x, from.y, 0}, eng::Quat::identity());
        auto* shot = b->GetComponent<game::BubbleFire>();
        shot->direction = direction;
        shot->fireDestroyDistance = distance;
        shot->enemyInBubblePowerTime = power;
        shot->speed = 8;
        return shot;
    }
    // A capture bubble holding `enemy`, as the shot makes it.
    EnemyInBubble* capture(EnemyBase* enemy, float power) {
        // Switched off first, as a real hit leaves it; the bubble switches it on again when the
        // hold runs out.
        enemy->gameObject().SetActive(false);
        const eng::Vec3 p = enemy->transform().position();
        eng::GameObject* o = scene().Instantiate(prefab("prefabs/enemies/EnemyInBubble.json"),
                                                 eng::Vec3{p.x, p.y + 1, 0}, eng::Quat::identity());
        auto* hold = o->GetComponent<EnemyInBubble>();
        hold->SetEnemyInBooble(enemy);
        // Set before any frame runs, so the countdown starts from `power` and not from the
        // prefab's value.
        hold->timeUntillEscape = power;
        return hold;
    }
};

}  // namespace

// A moveInput of 1 means walking right. After a second the walker must have gained more than one
// unit and move at exactly its set speed.
TEST(EnemyPatrol, AFreshEnemyHopsTurnsRightAndWalks) {
    EnemyWorld w;
    w.flatGround();
    EnemyBase* e = w.walker({0, 0.01f});
    w.frames(1);
    EXPECT_EQ(e->moveInput, 1);
    EXPECT_TRUE(e->catchable);
    w.seconds(1);
    EXPECT_GT(e->transform().position().x, 1);
    EXPECT_NEAR(e->rb->velocity().x, e->speed, 1e-3);
}

// The floor ends on the right at x = 4 with nothing beyond it, and on the left a wall two units
// high has its inner face at x = -4. Twelve seconds of walking must touch both limits without a
// fall.
TEST(EnemyPatrol, TurnsAtALedgeAndAtAWall) {
    EnemyWorld w;
    std::vector<Cell> cells;
    HeroWorld::row(cells, -4, 4, 0);           // floor ends at x = 4
    cells.push_back({{-5, 0}, {-4, 0}, {-4, 2}, {-5, 2}});  // wall on the left
    HeroWorld::row(cells, -5, -4, 0);
    w.ground(cells);
    EnemyBase* e = w.walker({0, 0.01f});
    float maxX = -100, minX = 100;
    bool fell = false;
    for (int i = 0; i < 60 * 12; ++i) {
        w.frames(1);
        const eng::Vec3 p = e->transform().position();
        maxX = std::max(maxX, p.x);
        minX = std::min(minX, p.x);
        // Stays true once set, so a fall at any moment counts. The floor's surface is at 0, and
        // -0.5 is clearly below it.
        fell = fell || p.y < -0.5f;
    }
    EXPECT_FALSE(fell);
    // Each side has two bounds: one shows that the walker came close to the limit, the other that
    // it turned in time. At the ledge its centre may pass the edge by up to 0.2, at the wall it
    // must stay short of the face.
    EXPECT_GT(maxX, 3.0f);
    EXPECT_LT(maxX, 4.2f);
    EXPECT_LT(minX, -3.0f);
    EXPECT_GT(minX, -4.0f);
}

// In the air the floor probes find nothing, which on the ground would mean a ledge. Neither they
// nor a direct call of Flip() may change the direction while the enemy falls.
TEST(EnemyPatrol, AFallingEnemyDoesNotTurn) {
    EnemyWorld w;
    EnemyBase* e = w.walker({0, 10});
    w.frames(20);  // in the air, no floor below: the probes find nothing
    // Makes sure that the enemy really is falling before Flip() is tried.
    ASSERT_LT(e->rb->velocity().y, -0.1f);
    const float dir = e->moveInput;
    e->Flip();
    w.frames(5);
    EXPECT_EQ(e->moveInput, dir);
}

// The controller reaches both walkers without being given them, and its resume call clears the
// flag on both again.
TEST(EnemyFreeze, PauseAndResumeEveryActiveEnemy) {
    EnemyWorld w;
    w.flatGround();
    EnemyBase* a = w.walker({0, 0.01f});
    EnemyBase* b = w.walker({5, 0.01f});
    w.frames(30);
    auto* controller = w.scene().CreateObject("Controller")->AddComponent<game::GameEnemyControler>();
    controller->PauseLevelObjects();
    EXPECT_TRUE(a->freeze);
    EXPECT_TRUE(b->freeze);
    const float dir = a->moveInput;
    // Takes away the leftover speed, so the walker stays where it is during the frames that
    // follow.
    a->rb->setVelocity({0, 0});
    w.frames(30);
    EXPECT_EQ(a->moveInput, dir);  // no patrol while frozen
    controller->ResumeLevelObjects();
    EXPECT_FALSE(a->freeze);
    EXPECT_FALSE(b->freeze);
}

TEST(EnemyFreeze, AReleasedEnemyUnfreezesWhenNoFreezeIsRunning) {
    EnemyWorld w;
    w.flatGround();
    EnemyBase* e = w.walker({0, 0.01f});
    w.frames(10);
    // Frozen directly, with no controller in the scene. Switching the object off and on must clear
    // the flag at once, as no frame runs before the check. Otherwise an enemy let out of a bubble
    // after a freeze had ended would stay stuck.
    e->Freeze();
    e->gameObject().SetActive(false);
    e->gameObject().SetActive(true);
    EXPECT_FALSE(e->freeze);
}

// Times for a five second hold: 1.9 s is still normal, 2.1 s is past the point where three seconds
// remain, and at 4.9 s the bubble still exists. The last loop adds up to 12 frames (0.2 s), which
// carries it past 5 s.
TEST(Capture, PanicWithThreeSecondsLeftThenEscapeWhereCaught) {
    EnemyWorld w;
    w.flatGround();
    EnemyBase* e = w.walker({0, 0.01f});
    w.frames(10);
    const eng::Vec3 caughtAt = e->transform().position();
    EnemyInBubble* hold = w.capture(e, 5);
    eng::Ref<eng::GameObject> bubble = &hold->gameObject();
    w.seconds(1.9f);
    EXPECT_EQ(hold->bubbleState, EnemyInBubble::BubbleState::NORMAL);
    w.seconds(0.2f);
    EXPECT_EQ(hold->bubbleState, EnemyInBubble::BubbleState::PANNIC);
    EXPECT_FALSE(e->gameObject().activeSelf());
    w.seconds(2.8f);
    EXPECT_TRUE(bubble);
    for (int i = 0; i < 12 && bubble; ++i) w.frames(1);
    EXPECT_FALSE(bubble);
    EXPECT_TRUE(e->gameObject().activeSelf());
    // The enemy comes back where it was caught, not where the bubble has got to.
    EXPECT_NEAR(e->transform().position().x, caughtAt.x, 0.1f);
}

// Two seconds is already under the three second panic limit, so the first frame goes straight to
// panic. That must not shorten the hold: the enemy stays in until the two seconds are over.
TEST(Capture, AShortHoldPanicsAtOnceAndReleasesLater) {
    EnemyWorld w;
    w.flatGround();
    EnemyBase* e = w.walker({0, 0.01f});
    w.frames(10);
    EnemyInBubble* hold = w.capture(e, 2);
    eng::Ref<eng::GameObject> bubble = &hold->gameObject();
    w.frames(1);
    EXPECT_EQ(hold->bubbleState, EnemyInBubble::BubbleState::PANNIC);
    EXPECT_TRUE(bubble);
    EXPECT_FALSE(e->gameObject().activeSelf());
    w.seconds(2.1f);
    EXPECT_FALSE(bubble);
    EXPECT_TRUE(e->gameObject().activeSelf());
}

TEST(Capture, TheHeroCollectsItAndTheContainerGoes) {
    for (bool destroyParent : {false, true}) {
        EnemyWorld w;
        w.flatGround();
        eng::GameObject* outer = w.scene().CreateObject("Outer");
        EnemyBase* e = w.walker({4, 0.01f});
        // The container is the enemy's direct parent; the test hangs it under an outer object to
        // see how far up the removal goes.
        eng::GameObject* container = e->transform().parent() ? &e->transform().parent()->gameObject() : nullptr;
        ASSERT_NE(container, nullptr);
        container->transform.SetParent(&outer->transform);
        e->destroyParent = destroyParent;
        w.frames(10);
        EnemyInBubble* hold = w.capture(e, 5);
        eng::Ref<eng::GameObject> bubble = &hold->gameObject(), containerRef = container, outerRef = outer;
        // Half of the five seconds is gone, so 2.5 s remain, which is inside the panic phase.
        w.seconds(2.5f);  // in its panic phase
        ASSERT_EQ(hold->bubbleState, EnemyInBubble::BubbleState::PANNIC);
        const eng::Vec3 at = hold->transform().position();
        // No frames are stepped after this call, so the hero must touch the bubble while
        // standingHero() is still settling him.
        w.standingHero({at.x, at.y - 0.8f});
        EXPECT_FALSE(bubble) << destroyParent;
        EXPECT_FALSE(containerRef) << destroyParent;
        // The container goes in both cases. With destroyParent set, the object above it goes as
        // well.
        EXPECT_EQ(bool(outerRef), !destroyParent);
    }
}

// With no distance to cover, the limit is met at once and the shot must not last beyond a single
// frame.
TEST(BubbleShot, DistanceZeroBurstsOnItsFirstFrame) {
    EnemyWorld w;
    eng::Ref<eng::GameObject> shot = &w.shoot({0, 5}, 1, 0)->gameObject();
    w.frames(1);
    EXPECT_FALSE(shot);
}

TEST(BubbleShot, FliesLevelAndBurstsAfterItsDistance) {
    EnemyWorld w;
    auto* b = w.shoot({0, 5}, -1, 3);
    eng::Ref<eng::GameObject> shot = &b->gameObject();
    // 12 frames at speed 8 cover 1.6 units, short of the limit of 3. The half second after that
    // brings the possible path to 5.6, well past it.
    w.frames(12);
    ASSERT_TRUE(shot);
    EXPECT_NEAR(b->transform().position().y, 5, 1e-3);  // no gravity bends it
    EXPECT_LT(b->transform().position().x, -1);
    w.seconds(0.5f);
    EXPECT_FALSE(shot);
}

TEST(BubbleShot, TrapsACatchableEnemy) {
    EnemyWorld w;
    w.flatGround();
    EnemyBase* e = w.walker({4, 0.01f});
    w.frames(5);
    eng::Ref<eng::GameObject> shot = &w.shoot({0, 0.4f}, 1, 8, 4)->gameObject();
    // Ends on the frame in which the shot disappears, so the hold's countdown is read almost as
    // soon as it starts.
    for (int i = 0; i < 60 && shot; ++i) w.frames(1);
    EXPECT_FALSE(shot);
    EXPECT_FALSE(e->gameObject().activeSelf());
    auto* hold = w.scene().FindObjectOfType<EnemyInBubble>();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->enemyInBubble.get(), e);
    // The shot's power of 4 is handed over as the hold time. The margin of 0.02 leaves room for
    // one frame of countdown, about 0.017 s.
    EXPECT_NEAR(hold->timeUntillEscape, 4, 0.02f);
    EXPECT_NEAR(hold->transform().position().y, e->transform().position().y + 1, 0.1f);
}

namespace {
// Looks at the ignore pair every frame while both colliders still exist.
struct IgnoreProbe : eng::Component {
    eng::Ref<eng::Collider2D> a, b;
    bool seen = false;
    void LateUpdate() override {
        if (a && b) seen = seen || eng::Physics2D::of(*this).GetIgnoreCollision(a.get(), b.get());
    }
};
}  // namespace

TEST(BubbleShot, ANonCatchableEnemyPopsItAndIsIgnoredOnlyByThatBubble) {
    EnemyWorld w;
    eng::GameObject* saw = w.scene().CreateObject("Saw");
    saw->layer = eng::Layers::NameToLayer("Enemy");
    saw->transform.setPosition({3, 5, 0});
    auto* sawCollider = saw->AddComponent<eng::CircleCollider2D>();
    // A plain Enemy with catchable switched off stands in the way, without the patrol of a walker.
    saw->AddComponent<game::Enemy>()->catchable = false;
    auto* first = w.shoot({0, 5}, 1);
    auto* firstCollider = first->GetComponent<eng::Collider2D>();
    // Starts three units behind the first, so after 0.3 s it has only reached about x = -0.6 and
    // is still flying when the first has burst on the saw at x = 3.
    auto* second = w.shoot({-3, 5}, 1);
    eng::Ref<eng::GameObject> firstRef = &first->gameObject(), secondRef = &second->gameObject();
    auto* probe = w.scene().CreateObject("Probe")->AddComponent<IgnoreProbe>();
    probe->a = sawCollider;
    probe->b = firstCollider;
    w.seconds(0.3f);
    EXPECT_FALSE(firstRef);
    EXPECT_TRUE(probe->seen);
    EXPECT_TRUE(saw->activeSelf());
    // The ignore must belong to the pair of saw and first bubble. If it covered the saw as a
    // whole, the second shot would pass through.
    EXPECT_FALSE(eng::Physics2D(*w.engine).GetIgnoreCollision(sawCollider, second->GetComponent<eng::Collider2D>()));
    // By now 0.8 s have passed and the second shot could have covered 6.4 units. Its range is 8,
    // so its end comes from the saw and not from the distance.
    w.seconds(0.5f);
    EXPECT_FALSE(secondRef);  // the second one pops on it too
}

TEST(BubbleShot, FliesThroughCollectablesAndCaptureBubbles) {
    EnemyWorld w;
    eng::GameObject* coin = w.scene().CreateObject("Coin");
    coin->layer = eng::Layers::NameToLayer("Collectables");
    coin->transform.setPosition({2, 5, 0});
    coin->AddComponent<eng::BoxCollider2D>()->setSize({0.6f, 0.6f});
    eng::GameObject* held = w.scene().Instantiate(w.prefab("prefabs/enemies/EnemyInBubble.json"),
                                                  eng::Vec3{4, 5, 0}, eng::Quat::identity());
    // Long enough that the bubble cannot run out while the shot flies past.
    held->GetComponent<EnemyInBubble>()->timeUntillEscape = 100;
    auto* b = w.shoot({0, 5}, 1, 7);
    eng::Ref<eng::GameObject> shot = &b->gameObject();
    // 0.75 s at speed 8 is 6 units: past the coin at 2 and the bubble at 4, but within the range
    // of 7.
    w.seconds(0.75f);
    ASSERT_TRUE(shot);
    EXPECT_GT(b->transform().position().x, 5);
    EXPECT_NEAR(b->transform().position().y, 5, 1e-3);
    // An unchanged speed shows that neither object pushed back on the shot.
    EXPECT_NEAR(b->rb->velocity().x, 8, 1e-3);
}

TEST(BubbleShot, BurstsOnGround) {
    EnemyWorld w;
    std::vector<Cell> cells;
    cells.push_back({{3, 0}, {4, 0}, {4, 10}, {3, 10}});
    w.ground(cells);
    // A range of 20 keeps the distance limit out of play, so the wall face at x = 3 has to end the
    // flight.
    auto* b = w.shoot({0, 5}, 1, 20);
    eng::Ref<eng::GameObject> shot = &b->gameObject();
    // The burst is seen where it happened: the pop plays there, once, and clears away.
    auto pops = [&] {
        // Finds the pop by its picture: rfind with position 0 matches paths that begin with this
        // prefix.
        std::vector<eng::Vec3> at;
        for (auto* r : w.scene().FindObjectsOfType<eng::SpriteRenderer>())
            if (r->sprite.path().rfind("art/fx/bubble_pop_", 0) == 0) at.push_back(r->transform().position());
        return at;
    };
    for (int i = 0; i < 30 && shot; ++i) w.frames(1);
    EXPECT_FALSE(shot);
    // One more frame lets the pop appear after the shot has gone.
    w.frames(1);
    const auto at = pops();
    ASSERT_EQ(at.size(), 1u) << "one pop";
    EXPECT_NEAR(at[0].x, 2.7f, 0.35f) << "at the wall";
    w.seconds(0.5f);
    EXPECT_TRUE(pops().empty());
}

// The hero's hit zone reaches past his body: a walker pressed against him,
// or one he lands on, touches it.
TEST(EnemyContact, AWalkerRunningIntoTheHeroOrOneHeLandsOnCostsALife) {
    // In the first case the walker starts three units to the left and walks right into the hero;
    // in the second he drops from height 3 close to the walker's start.
    struct Case {
        const char* name;
        eng::Vec2 walker, hero;
    } cases[] = {
        {"walks into him", {-3, 0.01f}, {0, 0.5f}},
        {"he drops on it", {0, 0.01f}, {0.6f, 3}},
    };
    for (const auto& c : cases) {
        EnemyWorld w;
        w.flatGround();
        int lost = 0;
        // The event is static and the callback holds `lost` by reference, so the subscription is
        // dropped below before that variable goes out of scope.
        auto id = game::PlayerEnemyCollision::PlayerLostLife.Listen([&] { ++lost; });
        w.walker(c.walker);
        w.spawnHero(c.hero);
        w.seconds(3);
        id.reset();
        // Exactly one life in three seconds: contact that lasts or repeats in this time must not
        // cost a second one.
        EXPECT_EQ(lost, 1) << c.name;
    }
}

// Freezing only stops the patrol; the ground's friction then brings the
// walker to rest where it was, instead of letting it glide on.
TEST(EnemyFreeze, AFrozenWalkerComesToRestOnFlatGround) {
    EnemyWorld w;
    w.flatGround();
    EnemyBase* e = w.walker({0, 0.01f});
    w.frames(60);
    // Confirms full walking speed before the freeze; coming to rest would prove nothing for a
    // walker that already stood still.
    ASSERT_NEAR(std::fabs(e->rb->velocity().x), e->speed, 1e-3);
    auto* controller = w.scene().CreateObject("Controller")->AddComponent<game::GameEnemyControler>();
    controller->PauseLevelObjects();
    w.seconds(1);
    const float x = e->transform().position().x;
    EXPECT_NEAR(e->rb->velocity().x, 0, 1e-3);
    // The position was taken after one second of braking, and two more seconds must not move it.
    w.seconds(2);
    EXPECT_NEAR(e->transform().position().x, x, 1e-3);
}
