/*
 * Runs the 2D physics inside a headless engine and checks contact callbacks, ray and overlap
 * queries, tile areas, body types and the link between transforms and bodies. A test builds its
 * own World, places objects in it, runs frames and then reads positions or what a Recorder has
 * logged. A Recorder hears only what happens after it was added, so the order of setup and steps
 * matters. The scenes share a convention: y points up and the ground's top mostly lies at 0, so a
 * box of height 1 rests with its centre at 0.5. One frame is a sixtieth of a second, and the
 * expected distances follow from that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Error.hpp"
#include "engine/core/Layers.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Physics2D.hpp"
#include "support/TestEngine.hpp"

using namespace eng;

namespace {

// Records every contact callback it gets.
struct Recorder : Component {
    // One entry for each enter or exit, in order of arrival, made of the kind and the other
    // object's name, such as "enter Floor".
    std::vector<std::string> log;
    // Copies, so that normals and colliders can be checked after the callback has returned. The
    // object pointers inside are good only while those objects live.
    std::vector<Collision2D> enters;
    // Only counted, since a stay comes again and again while a contact lasts and would swamp the
    // log.
    int stays = 0;
    void OnTriggerEnter2D(Collider2D& o) override { log.push_back("trigger-enter " + o.gameObject().name); }
    void OnTriggerExit2D(Collider2D& o) override { log.push_back("trigger-exit " + o.gameObject().name); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        log.push_back("enter " + c.gameObject->name);
        enters.push_back(c);
    }
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
    void OnCollisionExit2D(const Collision2D& c) override { log.push_back("exit " + c.gameObject->name); }
    // Matches whole entries, so the kind and the name must both be right.
    int count(const std::string& s) const { return int(std::count(log.begin(), log.end(), s)); }
};

// Owns a complete engine, so objects, layers' contacts and query settings of one World do not
// reach another.
struct World {
    test::TestEngine engine;
    Scene& scene() { return engine.scene(); }

    // `pos` is the centre and `size` the full extent: the usual ground at y -0.5 with height 1 has
    // its top at 0. Without `dynamic` there is no Rigidbody2D, and the collider stands still as a
    // static one.
    GameObject* box(const std::string& name, Vec2 pos, Vec2 size, bool dynamic, bool trigger = false) {
        GameObject* o = scene().CreateObject(name);
        o->transform.setPosition(pos);
        auto* c = o->AddComponent<BoxCollider2D>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        if (dynamic) o->AddComponent<Rigidbody2D>();
        return o;
    }
    // Lays n unit cells side by side from x = 0 to x = n, with `y` as the height of the top edge.
    // Each cell lists its corners counterclockwise from the lower left.
    GameObject* floorOfTiles(int n, float y = 0) {
        GameObject* o = scene().CreateObject("Floor");
        o->layer = Layers::NameToLayer("Ground");
        std::vector<std::vector<Vec2>> cells;
        for (int i = 0; i < n; ++i)
            cells.push_back({{float(i), y - 1}, {float(i + 1), y - 1}, {float(i + 1), y}, {float(i), y}});
        o->AddComponent<TilemapCollider2D>()->setCells(cells);
        return o;
    }
    void steps(int n) { engine.frames(n); }
};

}  // namespace

TEST(Physics, FallingBoxLandsOnTileFloorWithUpwardNormal) {
    World w;
    w.floorOfTiles(10);
    GameObject* b = w.box("Box", {5, 3}, {1, 1}, true);
    auto* rec = b->AddComponent<Recorder>();
    auto* floorRec = w.scene().Find("Floor")->AddComponent<Recorder>();
    w.steps(120);
    // The box spans x 4.5 to 5.5 and so stands on two cells, yet the floor is one collider and
    // reports one enter. The assertion also guards the indexing below.
    ASSERT_EQ(rec->count("enter Floor"), 1);
    ASSERT_FALSE(rec->enters[0].contacts.empty());
    // The normal points from the other object towards the one that gets the callback, so the two
    // sides see opposite signs.
    EXPECT_GT(rec->enters[0].contacts[0].normal.y, 0.9f);
    ASSERT_EQ(floorRec->count("enter Box"), 1);
    EXPECT_LT(floorRec->enters[0].contacts[0].normal.y, -0.9f);  // seen from the floor: something landed on it
    EXPECT_NEAR(b->transform.position().y, 0.5f, 0.05f);
    EXPECT_GT(rec->stays, 0);
    // In a callback `otherCollider` is the receiver's own collider, not the one it ran into.
    EXPECT_EQ(rec->enters[0].otherCollider, b->GetComponent<Collider2D>());
}

TEST(Physics, TriggerEnterAndExitOnceEachAlsoOnDisableAndDestroy) {
    World w;
    GameObject* zone = w.box("Zone", {0, 0}, {2, 2}, false, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    // A body passing through.
    GameObject* a = w.box("A", {-3, 0}, {0.5f, 0.5f}, true);
    a->GetComponent<Rigidbody2D>()->setGravityScale(0);
    // At 6 units a second, 90 frames carry the body 9 units, from x = -3 to 6, clean through a
    // zone that reaches from -1 to 1.
    a->GetComponent<Rigidbody2D>()->setVelocity({6, 0});
    auto* aRec = a->AddComponent<Recorder>();
    w.steps(90);
    EXPECT_EQ(zoneRec->count("trigger-enter A"), 1);
    EXPECT_EQ(zoneRec->count("trigger-exit A"), 1);
    EXPECT_EQ(aRec->count("trigger-enter Zone"), 1);
    EXPECT_EQ(aRec->count("trigger-exit Zone"), 1);

    // One resting inside, whose collider is disabled, then enabled, then its object destroyed.
    GameObject* b = w.box("B", {0, 0}, {0.5f, 0.5f}, true);
    b->GetComponent<Rigidbody2D>()->setGravityScale(0);
    w.steps(3);
    EXPECT_EQ(zoneRec->count("trigger-enter B"), 1);
    b->GetComponent<Collider2D>()->setEnabled(false);
    // Checked before another step: disabling the collider delivers the exit within the call. The
    // steps after it make sure that the next simulation does not report it a second time.
    EXPECT_EQ(zoneRec->count("trigger-exit B"), 1);
    w.steps(3);
    EXPECT_EQ(zoneRec->count("trigger-exit B"), 1);
    b->GetComponent<Collider2D>()->setEnabled(true);
    w.steps(3);
    EXPECT_EQ(zoneRec->count("trigger-enter B"), 2);
    w.scene().Destroy(b);
    w.steps(3);
    // Destroying is checked only after some steps, unlike disabling and deactivating, whose exits
    // are expected at once.
    EXPECT_EQ(zoneRec->count("trigger-exit B"), 2);

    // Deactivating the object ends the contact too.
    GameObject* c = w.box("C", {0, 0}, {0.5f, 0.5f}, true);
    c->GetComponent<Rigidbody2D>()->setGravityScale(0);
    w.steps(2);
    c->SetActive(false);
    EXPECT_EQ(zoneRec->count("trigger-enter C"), 1);
    EXPECT_EQ(zoneRec->count("trigger-exit C"), 1);
}

TEST(Physics, HandlersMayDestroyAndChangeBodiesDuringCallbacks) {
    // Does the two things most likely to upset a running contact dispatch: it destroys the other
    // object and changes the type of its own body from inside the callback.
    struct Breaker : Component {
        void OnCollisionEnter2D(const Collision2D& c) override {
            scene().Destroy(c.gameObject);
            GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
        }
    };
    World w;
    w.box("Ground", {0, -0.5f}, {10, 1}, false);
    GameObject* b = w.box("Box", {0, 2}, {1, 1}, true);
    b->AddComponent<Breaker>();
    // The box has 1.5 units to fall, and a second leaves enough time for it to land and for the
    // destroyed ground to be gone.
    w.steps(60);
    EXPECT_EQ(w.scene().Find("Ground"), nullptr);
    EXPECT_EQ(b->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Static);
}

TEST(Physics, IgnoredPairStopsColliding) {
    World w;
    GameObject* g = w.box("Ground", {0, -0.5f}, {10, 1}, false);
    GameObject* b = w.box("Box", {0, 0.5f}, {1, 1}, true);
    auto* rec = b->AddComponent<Recorder>();
    w.steps(30);
    EXPECT_EQ(rec->count("enter Ground"), 1);
    EXPECT_NEAR(b->transform.position().y, 0.5f, 0.05f);
    // The contact is already running, so ignoring the pair must end it with an exit as well as
    // prevent new ones. Physics2D is a light handle made on the spot; the ignored pair is
    // remembered by the engine, not by this temporary.
    Physics2D(*w.engine).IgnoreCollision(b->GetComponent<Collider2D>(), g->GetComponent<Collider2D>());
    // Asked with the colliders swapped, since the pair has no order.
    EXPECT_TRUE(Physics2D(*w.engine).GetIgnoreCollision(g->GetComponent<Collider2D>(), b->GetComponent<Collider2D>()));
    w.steps(60);
    EXPECT_EQ(rec->count("exit Ground"), 1);
    EXPECT_LT(b->transform.position().y, -1.0f);  // fell through
}

TEST(Physics, LayerMatrixFiltersContacts) {
    World w;
    GameObject* g = w.box("Ground", {0, -0.5f}, {10, 1}, false);
    // The layer is set after the collider was made and must still count in the filter.
    g->layer = Layers::NameToLayer("Enemy");
    GameObject* b = w.box("Coin", {0, 1}, {0.5f, 0.5f}, true);
    b->layer = Layers::NameToLayer("Collectables");  // never meets Enemy
    w.steps(60);
    EXPECT_LT(b->transform.position().y, -1.0f);
}

TEST(Physics, RayAndCircleQueriesHonourMasks) {
    World w;
    GameObject* g = w.box("Ground", {0, -0.5f}, {10, 1}, false);
    g->layer = Layers::NameToLayer("Ground");
    GameObject* e = w.box("Enemy", {3, 0.5f}, {1, 1}, false);
    e->layer = Layers::NameToLayer("Enemy");
    uint32_t ground = Layers::GetMask({"Ground"}), enemy = Layers::GetMask({"Enemy"});

    // The arguments are origin, direction, reach and layer mask. From y = 2 straight down to the
    // ground's top at 0 makes the distance 2, which is why a reach of 1.5 finds nothing.
    auto hit = Physics2D(*w.engine).Raycast({0, 2}, {0, -1}, 5, ground);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics2D(*w.engine).Raycast({0, 2}, {0, -1}, 1.5f, ground));  // too short
    EXPECT_FALSE(Physics2D(*w.engine).Raycast({0, 2}, {0, -1}, 5, enemy));
    auto side = Physics2D(*w.engine).Raycast({0, 0.5f}, {1, 0}, 10, enemy);
    ASSERT_TRUE(side);
    // The enemy is centred on x = 3 and one unit wide, so the ray meets its left face at 2.5, with
    // the normal pointing back at the ray.
    EXPECT_NEAR(side.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(side.normal.x, -1.0f, 1e-3f);
    // Starting inside a collider hits it at once.
    auto inside = Physics2D(*w.engine).Raycast({3, 0.5f}, {1, 0}, 10, enemy);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.distance, 0.0f);

    // The circle's lowest point is at 0.05 - 0.1 = -0.05, just inside the ground. Raised to 0.2 it
    // ends at 0.1 and misses.
    EXPECT_EQ(Physics2D(*w.engine).OverlapCircle({0, 0.05f}, 0.1f, ground), g->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D(*w.engine).OverlapCircle({0, 0.05f}, 0.1f, enemy), nullptr);
    EXPECT_EQ(Physics2D(*w.engine).OverlapCircle({0, 0.2f}, 0.1f, ground), nullptr);
    // Centred on the enemy's left face and just above the ground, the circle reaches both, and the
    // combined mask lets both through.
    EXPECT_EQ(Physics2D(*w.engine).OverlapCircleAll({2.5f, 0.05f}, 0.2f, ground | enemy).size(), 2u);
    // Centre, full size, angle and mask: the box covers y from 0.5 to 3.5 and the enemy reaches up
    // to 1, so they overlap although the box's centre is clear of it.
    EXPECT_EQ(Physics2D(*w.engine).OverlapBox({3, 2}, {1, 3}, 0, enemy), e->GetComponent<Collider2D>());

    // Triggers are found unless queries are told to skip them.
    GameObject* t = w.box("Zone", {-3, 0.5f}, {1, 1}, false, true);
    t->layer = Layers::NameToLayer("Trigger");
    uint32_t trig = Layers::GetMask({"Trigger"});
    EXPECT_NE(Physics2D(*w.engine).OverlapPoint({-3, 0.5f}, trig), nullptr);
    // The switch outlives the temporary handle it is set through, as the next query shows, so it
    // is put back afterwards.
    Physics2D(*w.engine).setQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D(*w.engine).OverlapPoint({-3, 0.5f}, trig), nullptr);
    Physics2D(*w.engine).setQueriesHitTriggers(true);
}

TEST(Physics, QueriesFindTheInsideOfTileAreas) {
    World w;
    w.floorOfTiles(20);
    w.steps(1);
    uint32_t ground = Layers::GetMask({"Ground"});
    // Deep inside the merged floor, far from any outline edge.
    EXPECT_NE(Physics2D(*w.engine).OverlapCircle({10, -0.5f}, 0.1f, ground), nullptr);
    // A point has no extent and touches no edge here, so it can be found only if the area counts
    // as filled and not as a bare outline.
    EXPECT_NE(Physics2D(*w.engine).OverlapPoint({10, -0.5f}, ground), nullptr);
    EXPECT_EQ(Physics2D(*w.engine).OverlapPoint({10, 0.5f}, ground), nullptr);
    auto hit = Physics2D(*w.engine).Raycast({10.5f, 3}, {0, -1}, 5, ground);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
}

// A ground as long as a wide level, two cells deep, with a pit, a
// notch in its underside and a slope on top: the inside is told
// right along the whole length, not only near its start.
TEST(Physics, TheInsideOfALongTileAreaIsToldAlongItsWholeLength) {
    World w;
    constexpr int kLength = 900;
    std::vector<std::vector<Vec2>> cells;
    for (int i = 0; i < kLength; ++i) {
        // Leaves out columns 500 to 502 in both rows, so the area falls into two separate parts.
        if (i >= 500 && i < 503) continue;  // the pit
        cells.push_back({{float(i), -1}, {float(i + 1), -1}, {float(i + 1), 0}, {float(i), 0}});
        // Column 700 gets no lower cell. That makes the notch: at x = 700.5 the point at y -1.5 is
        // outside while the one at -0.5 is inside.
        if (i != 700) cells.push_back({{float(i), -2}, {float(i + 1), -2}, {float(i + 1), -1}, {float(i), -1}});
    }
    // The slope's height equals the distance from x = 800. At 800.75 it is 0.75, so y 0.5 lies
    // inside; at 800.25 it is 0.25 and the same y lies outside.
    cells.push_back({{800, 0}, {801, 0}, {801, 1}});  // a slope rising to the right
    auto* area = w.scene().CreateObject("Ground")->AddComponent<TilemapCollider2D>();
    area->setCells(cells);
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {
        {{0.5f, -0.5f}, true},     {{0.5f, 0.5f}, false},     {{450.5f, -1.5f}, true},  {{450.5f, -2.5f}, false},
        {{501.5f, -0.5f}, false},  {{501.5f, -1.5f}, false},  {{503.5f, -1.5f}, true},  {{700.5f, -1.5f}, false},
        {{700.5f, -0.5f}, true},   {{800.75f, 0.5f}, true},   {{800.25f, 0.5f}, false}, {{899.9f, -1.9f}, true},
        {{900.1f, -0.5f}, false},  {{-0.1f, -0.5f}, false},   {{600.5f, -0.01f}, true},  {{600.5f, 0.01f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_EQ(area->containsLocal(c.p), c.inside);
    }
}

TEST(Physics, BoxSlidesOverManyTilesWithoutCatching) {
    World w;
    w.floorOfTiles(30);
    GameObject* b = w.box("Box", {1, 0.5f}, {0.9f, 0.9f}, true);
    auto* rb = b->GetComponent<Rigidbody2D>();
    // With no rotation and no friction nothing but a catch on a seam between tiles could slow the
    // box or make it hop, so the speed limits below measure just that.
    rb->setFreezeRotation(true);
    b->GetComponent<Collider2D>()->setFriction(0);
    // The box starts with its underside 0.05 above the floor. It settles first, so that the
    // landing does not count in the vertical speed.
    w.steps(10);
    rb->setVelocity({6, 0});
    float minVx = 100, maxAbsVy = 0;
    while (b->transform.position().x < 27) {
        w.steps(1);
        minVx = std::min(minVx, rb->velocity().x);
        maxAbsVy = std::max(maxAbsVy, std::fabs(rb->velocity().y));
        // At 6 units a second the 26 units take about 260 frames. The limit ends the loop if the
        // box gets stuck and never reaches x = 27.
        ASSERT_LT(w.engine->time().frameCount(), 400u);
    }
    EXPECT_GT(minVx, 5.99f);
    EXPECT_LT(maxAbsVy, 0.05f);
    auto* c = w.scene().Find("Floor")->GetComponent<TilemapCollider2D>();
    // The thirty cells merge into a single outline with only the four outer corners, so there are
    // no inner edges left for the box to catch on.
    EXPECT_EQ(c->outlines().size(), 1u);
    EXPECT_EQ(c->outlines()[0].size(), 4u);  // one rectangle
}

TEST(Physics, BodyTypeSwitchesAtRunTime) {
    World w;
    GameObject* b = w.box("Box", {0, 10}, {1, 1}, true);
    auto* rb = b->GetComponent<Rigidbody2D>();
    w.steps(10);
    auto* rec = b->AddComponent<Recorder>();
    // Placed where the falling box is now and twice its size, so the box is still inside after the
    // two steps that follow.
    GameObject* zone = w.box("Zone", b->transform.position().xy(), {2, 2}, false, true);
    w.steps(2);
    EXPECT_EQ(rec->count("trigger-enter Zone"), 1);
    rb->setBodyType(RigidbodyType2D::Static);
    EXPECT_EQ(rec->count("trigger-exit Zone"), 1);  // a static body meets no static trigger
    // Removed so that the box, once dynamic again, falls without meeting the zone a second time.
    w.scene().Destroy(zone);
    float y = b->transform.position().y;
    w.steps(20);
    // Compared exactly, because a static body must not move at all, not even by a rounding error.
    EXPECT_EQ(b->transform.position().y, y);
    rb->setBodyType(RigidbodyType2D::Dynamic);
    w.steps(20);
    EXPECT_LT(b->transform.position().y, y - 0.5f);
    // Kinematic bodies move by their velocity only.
    rb->setBodyType(RigidbodyType2D::Kinematic);
    rb->setVelocity({1, 0});
    float x = b->transform.position().x;
    y = b->transform.position().y;
    w.steps(60);
    // One unit a second for 60 frames is one unit. The height stays the same, so gravity does not
    // act on a kinematic body.
    EXPECT_NEAR(b->transform.position().x, x + 1, 0.02f);
    EXPECT_NEAR(b->transform.position().y, y, 1e-4f);
}

TEST(Physics, FreezeXHoldsXOnASlopeAndGravityScaleApplies) {
    World w;
    GameObject* s = w.scene().CreateObject("Slope");
    // A triangle whose upper side climbs from (-5, -5) to (5, 0), half a unit for each unit to the
    // right. Downhill is therefore to the left.
    s->AddComponent<PolygonCollider2D>()->setPoints({{-5, -5}, {5, -5}, {5, 0}});
    GameObject* b = w.box("Box", {2, 0}, {0.5f, 0.5f}, true);
    auto* rb = b->GetComponent<Rigidbody2D>();
    rb->setConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    // Such strong gravity presses the box hard against the slope, so that a constraint that gave
    // way even a little would show in x.
    rb->setGravityScale(100);
    w.steps(60);
    EXPECT_NEAR(b->transform.position().x, 2.0f, 1e-4f);
    EXPECT_EQ(rb->velocity().x, 0.0f);
    // Released, it slides down the slope.
    rb->setConstraints(RigidbodyConstraints2D::FreezeRotation);
    rb->setGravityScale(5);
    w.steps(30);
    // Released at x = 2, the box must have moved left, down the slope.
    EXPECT_LT(b->transform.position().x, 1.5f);
}

TEST(Physics, TransformChangesTeleportAndChildrenFollowTheirParent) {
    World w;
    GameObject* b = w.box("Box", {0, 0}, {1, 1}, true);
    b->GetComponent<Rigidbody2D>()->setGravityScale(0);
    w.steps(2);
    // Moving the transform of a dynamic body takes the body along at the next step instead of
    // being overwritten by the simulation.
    b->transform.setPosition({5, 5});
    w.steps(1);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->position().x, 5, 1e-4f);
    // Made a child of a platform moved by code, it rides along.
    GameObject* platform = w.scene().CreateObject("Platform");
    b->transform.SetParent(&platform->transform);
    // SetParent kept the box at x = 5 in the world. Shifting the platform by 2 then brings it to
    // 7, and both the body and the transform must say so.
    platform->transform.setPosition({2, 0});
    w.steps(1);
    EXPECT_NEAR(b->GetComponent<Rigidbody2D>()->position().x, 7, 1e-4f);
    EXPECT_NEAR(b->transform.position().x, 7, 1e-4f);
    // A collider on a child object attaches to the parent's body, and follows a flip.
    GameObject* child = w.scene().CreateObject("Hit", &b->transform);
    child->transform.setLocalPosition({1, 0, 0});
    child->AddComponent<BoxCollider2D>()->setSize({0.2f, 0.2f});
    w.steps(1);
    EXPECT_EQ(child->GetComponent<Collider2D>()->attachedRigidbody(), b->GetComponent<Rigidbody2D>());
    // The box is at 7 and the child one unit to its right, hence 8. After the half turn about y
    // the offset is mirrored and the centre lies at 7 - 1 = 6.
    EXPECT_NEAR(child->GetComponent<Collider2D>()->bounds().center().x, 8, 0.02f);
    b->transform.setEulerAngles({0, 180, 0});
    w.steps(1);
    EXPECT_NEAR(child->GetComponent<Collider2D>()->bounds().center().x, 6, 0.02f);
}

TEST(Physics, CallbacksReachTheColliderObjectAndTheBodyObject) {
    World w;
    w.box("Ground", {0, -0.5f}, {10, 1}, false);
    GameObject* hero = w.scene().CreateObject("Hero");
    hero->transform.setPosition({0, 2});
    // The body is on the hero and the only collider on its child, which separates the two
    // receivers: each contact must reach the object with the collider and the one with the body.
    hero->AddComponent<Rigidbody2D>();
    auto* bodyRec = hero->AddComponent<Recorder>();
    GameObject* feet = w.scene().CreateObject("Feet", &hero->transform);
    feet->AddComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
    auto* feetRec = feet->AddComponent<Recorder>();
    // Lies between the start at y = 2 and the ground, so the feet enter and leave it on the way
    // down.
    GameObject* zone = w.box("Zone", {0, 1}, {1, 0.5f}, false, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    w.steps(90);
    EXPECT_EQ(feetRec->count("enter Ground"), 1);
    EXPECT_EQ(bodyRec->count("enter Ground"), 1);
    EXPECT_EQ(feetRec->count("trigger-enter Zone"), 1);
    EXPECT_EQ(bodyRec->count("trigger-exit Zone"), 1);
    // The zone is told the name of the object that holds the collider, not that of the body's
    // object.
    EXPECT_EQ(zoneRec->count("trigger-enter Feet"), 1);
    // Disabling a solid collider ends the contact once; enabling it again starts a new one.
    feet->GetComponent<Collider2D>()->setEnabled(false);
    EXPECT_EQ(bodyRec->count("exit Ground"), 1);
    EXPECT_EQ(feetRec->count("exit Ground"), 1);  // its own object (still active) hears it too
    feet->GetComponent<Collider2D>()->setEnabled(true);
    // The feet's half height is 0.25, so they hang 0.05 above the ground and must land again,
    // which gives the second enter.
    hero->transform.setPosition({0, 0.3f});
    w.steps(20);
    EXPECT_EQ(bodyRec->count("enter Ground"), 2);
}

TEST(Physics, OnePairOneEnterEvenWithManyPieces) {
    World w;
    // A concave floor (a U) is split into triangles; resting on two of them is one contact.
    GameObject* u = w.scene().CreateObject("U");
    u->AddComponent<PolygonCollider2D>()->setPoints({{-3, -1}, {3, -1}, {3, 2}, {2, 2}, {2, 0}, {-2, 0}, {-2, 2}, {-3, 2}});
    // At 3.8 wide the box nearly fills the gap of 4 between the walls, so it lies across the whole
    // inner floor and over more than one piece of it.
    GameObject* b = w.box("Box", {0, 1}, {3.8f, 0.5f}, true);
    auto* rec = b->AddComponent<Recorder>();
    w.steps(60);
    EXPECT_EQ(rec->count("enter U"), 1);
    EXPECT_NEAR(b->transform.position().y, 0.25f, 0.05f);
    w.scene().Destroy(u);
    w.steps(2);
    // As with the enter, the many pieces must add up to one exit when the object is destroyed.
    EXPECT_EQ(rec->count("exit U"), 1);
}

TEST(Physics, ARigidBodyAddedLaterTakesOverItsColliders) {
    World w;
    w.box("Ground", {0, -0.5f}, {10, 1}, false);
    GameObject* b = w.box("Block", {0, 3}, {1, 1}, false);  // static at first
    w.steps(10);
    // Without a body the collider is static, so ten frames must leave it at exactly the same
    // height.
    EXPECT_EQ(b->transform.position().y, 3.0f);
    // The collider existed before the body and has to move over to it; otherwise the block would
    // stay in the air or fall through the ground.
    b->AddComponent<Rigidbody2D>();
    w.steps(60);
    EXPECT_EQ(b->GetComponent<Collider2D>()->attachedRigidbody(), b->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(b->transform.position().y, 0.5f, 0.05f);
    // Removing it makes the collider static again where it stands.
    w.scene().Destroy(b->GetComponent<Rigidbody2D>());
    w.steps(2);
    EXPECT_EQ(b->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    // Losing the body must not take the collider out of the simulation with it.
    EXPECT_TRUE(b->GetComponent<Collider2D>()->inWorld());
}

TEST(Physics, ChangingAnObjectsLayerRefilters) {
    World w;
    GameObject* g = w.box("Ground", {0, -0.5f}, {10, 1}, false);
    g->layer = Layers::NameToLayer("Ground");
    GameObject* b = w.box("Pet", {0, 0.5f}, {1, 1}, true);
    w.steps(20);
    EXPECT_NEAR(b->transform.position().y, 0.5f, 0.05f);
    // The two are already touching when their layers change, so the filter must be applied again
    // to a running contact and not just to new ones.
    b->layer = Layers::NameToLayer("Background");
    g->layer = Layers::NameToLayer("Default");  // Background and Default never meet
    w.steps(40);
    EXPECT_LT(b->transform.position().y, -0.5f);
}

TEST(Physics, MovingAStaticColliderWakesWhatRestsOnIt) {
    World w;
    GameObject* ledge = w.box("Ledge", {0, -0.5f}, {4, 1}, false);
    GameObject* b = w.box("Box", {0, 0.5f}, {1, 1}, true);
    w.steps(120);
    // The test means something only if the box has really gone to sleep, because a body still
    // awake would fall without being woken.
    ASSERT_FALSE(b->GetComponent<Rigidbody2D>()->IsAwake());
    // Moves the support away without touching the box. A sleeping body is not simulated, so it
    // must be woken or it would hang in the air.
    ledge->transform.setPosition({10, -0.5f});
    w.steps(30);
    EXPECT_LT(b->transform.position().y, 0.0f);
}

TEST(Physics, TurningAroundKeepsContacts) {
    World w;
    w.box("Ground", {0, -0.5f}, {10, 1}, false);
    GameObject* hero = w.box("Hero", {0, 0.5f}, {1, 1}, true);
    hero->GetComponent<Rigidbody2D>()->setFreezeRotation(true);
    GameObject* hand = w.scene().CreateObject("Hand", &hero->transform);
    hand->transform.setLocalPosition({0.6f, 0.2f, 0});
    // The hand has no body of its own and so belongs to the hero's. Its offset of 0.6 makes each
    // turn visible in the collider's bounds.
    hand->AddComponent<CircleCollider2D>()->setRadius(0.1f);
    auto* rec = hero->AddComponent<Recorder>();
    w.steps(30);
    for (int i = 0; i < 6; ++i) {
        hero->transform.Rotate({0, 180, 0});
        w.steps(3);
        // The first turn puts the hand on the left, at -0.6, the second back on the right, and so
        // on.
        float want = i % 2 == 0 ? -0.6f : 0.6f;
        EXPECT_NEAR(hand->GetComponent<Collider2D>()->bounds().center().x - hero->transform.position().x, want, 0.01f);
    }
    EXPECT_EQ(rec->count("enter Ground"), 1);
    // Had turning rebuilt the hero's own collider, the contact with the ground would have ended
    // and begun again.
    EXPECT_EQ(rec->count("exit Ground"), 0);
    EXPECT_NEAR(hero->transform.position().y, 0.5f, 0.02f);
}

TEST(Physics, PrefabDataSetsBodiesAndColliders) {
    World w;
    nlohmann::json desc = {
        {"name", "Bubble"},
        {"components",
         {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}, {"gravityScale", 0}, {"constraints", {"FreezeRotation", "FreezePositionY"}}},
          {{"type", "CircleCollider2D"}, {"radius", 0.4}, {"isTrigger", true}, {"offset", {0, 0.1}}},
          {{"type", "BoxCollider2D"}, {"size", {2, 0.5}}, {"friction", 0}}}}};
    // The second argument names the source of the data and comes back in error messages, as the
    // bad case below shows.
    GameObject* o = w.engine->buildObject(desc, "test.json");
    auto* rb = o->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 0.0f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints2D::FreezeRotation | RigidbodyConstraints2D::FreezePositionY);
    EXPECT_EQ(o->GetComponent<CircleCollider2D>()->radius(), 0.4f);
    EXPECT_TRUE(o->GetComponent<CircleCollider2D>()->isTrigger());
    EXPECT_EQ(o->GetComponent<BoxCollider2D>()->size(), (Vec2{2, 0.5f}));
    w.steps(1);
    // Triggers and solid colliders on the same object both attach to its body.
    EXPECT_EQ(rb->attachedColliders().size(), 2u);
    // The constraint's name is unknown, so building must throw a LoadError.
    nlohmann::json bad = {{"components", {{{"type", "Rigidbody2D"}, {"constraints", "FreezeSideways"}}}}};
    try {
        w.engine->buildObject(bad, "bad.json");
        // Reached only if building did not throw.
        ADD_FAILURE();
    } catch (const LoadError& e) {
        // Checks the start of the message: source, component index, type and field. That is what
        // leads to the faulty entry, while the wording after it may change.
        EXPECT_NE(std::string(e.what()).find("bad.json: components[0](Rigidbody2D).constraints"), std::string::npos)
            << e.what();
    }
}

TEST(Physics, TouchQueriesAndKinematicMoves) {
    World w;
    GameObject* g = w.box("Ground", {0, -0.5f}, {10, 1}, false);
    g->layer = Layers::NameToLayer("Ground");
    GameObject* b = w.box("Box", {0, 0.5f}, {1, 1}, true);
    w.steps(10);
    auto* bc = b->GetComponent<Collider2D>();
    EXPECT_TRUE(bc->IsTouching(*g->GetComponent<Collider2D>()));
    EXPECT_TRUE(b->GetComponent<Rigidbody2D>()->IsTouchingLayers(Layers::GetMask({"Ground"})));
    EXPECT_FALSE(bc->IsTouchingLayers(Layers::GetMask({"Enemy"})));
    // A kinematic platform reaches its MovePosition target in one step and carries on from there.
    GameObject* p = w.box("Platform", {0, 5}, {2, 0.5f}, true);
    auto* rb = p->GetComponent<Rigidbody2D>();
    // Switched before the first step, so the platform has not begun to fall from y = 5.
    rb->setBodyType(RigidbodyType2D::Kinematic);
    w.steps(2);
    rb->MovePosition({1, 5});
    // One step reaches the target and the second shows that the platform stops there. The velocity
    // of zero below confirms that the move leaves no speed behind.
    w.steps(2);
    EXPECT_NEAR(p->transform.position().x, 1, 1e-3f);
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    rb->setRotation(90);
    w.steps(2);
    EXPECT_NEAR(rb->rotation(), 90, 1e-3f);
    // The angle is in degrees, and turning the body must reach the transform's z as well.
    EXPECT_NEAR(p->transform.eulerAngles().z, 90, 1e-2f);
}

TEST(Physics, HandlersThatRemoveCollidersDuringStayAreSafe) {
    // Each box, while resting, switches off the other box's collider and then its own.
    struct Remover : Component {
        Ref<Collider2D> other;
        void OnCollisionStay2D(const Collision2D& c) override {
            // The target may be gone, so the result of get() is tested before use.
            if (Collider2D* o = other.get()) o->setEnabled(false);
            // This is the box's own collider, so it is switched off during the very callback that
            // reports it.
            c.otherCollider->setEnabled(false);
            GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
        }
    };
    World w;
    w.box("Ground", {0, -0.5f}, {10, 1}, false);
    // The boxes are one unit apart, edge to edge, so they touch the ground but not each other, and
    // the ground's Recorder sees the two contacts separately.
    GameObject* a = w.box("A", {-1, 0.5f}, {1, 1}, true);
    GameObject* b = w.box("B", {1, 0.5f}, {1, 1}, true);
    auto* ra = a->AddComponent<Remover>();
    auto* rb = b->AddComponent<Remover>();
    ra->other = b->GetComponent<Collider2D>();
    rb->other = a->GetComponent<Collider2D>();
    auto* rec = w.scene().Find("Ground")->AddComponent<Recorder>();
    w.steps(20);
    // Whichever box is served first switches off both colliders while the other's contact is still
    // waiting in the same round. Each contact must still end exactly once.
    EXPECT_EQ(rec->count("exit A"), 1);
    EXPECT_EQ(rec->count("exit B"), 1);
    EXPECT_FALSE(a->GetComponent<Collider2D>()->inWorld());
    EXPECT_FALSE(b->GetComponent<Collider2D>()->inWorld());
}

TEST(Physics, ACarriedObjectJoinsTheCarriersBodyAndLeavesItAgain) {
    World w;
    w.box("Ground", {0, -0.5f}, {10, 1}, false);
    GameObject* hero = w.box("Hero", {0, 0.5f}, {1, 1}, true);
    GameObject* key = w.box("Key", {3, 0.5f}, {0.3f, 0.3f}, false, true);  // a static trigger
    w.steps(10);
    // The key keeps its collider but has no body, so under the hero it must change from a static
    // collider to a part of the hero's body.
    key->transform.SetParent(&hero->transform);
    key->transform.setLocalPosition({0, 1, 0});
    w.steps(2);
    EXPECT_EQ(key->GetComponent<Collider2D>()->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
    hero->GetComponent<Rigidbody2D>()->setVelocity({2, 0});
    w.steps(30);
    // Its local x is 0, so the collider's centre has to stay level with the moving hero and not
    // lag behind at the old place.
    EXPECT_NEAR(key->GetComponent<Collider2D>()->bounds().center().x, hero->transform.position().x, 0.01f);
    // Without a parent there is no body to belong to, and the collider must become static again
    // while staying in the world.
    key->transform.SetParent(nullptr);
    w.steps(2);
    EXPECT_EQ(key->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(key->GetComponent<Collider2D>()->inWorld());
}

// Long outlines are chains of many edges; a query near any one of them, the
// last ones included, finds the collider, and one clear of every edge does not.
TEST(Physics, OverlapQueriesAlongLongOutlines) {
    World w;
    GameObject* o = w.scene().CreateObject("Steps");
    o->layer = Layers::NameToLayer("Ground");
    std::vector<std::vector<Vec2>> cells;
    constexpr int kColumns = 48;
    // Column heights run 0, 1, 2, 3 and start again at 0, so the outline has a corner at every
    // column. The cells below fill each column from y = -1 up to that height.
    auto top = [](int i) { return float(i % 4); };  // a staircase up and down again
    for (int i = 0; i < kColumns; ++i)
        for (float y = -1; y < top(i); ++y)
            cells.push_back({{float(i), y}, {float(i + 1), y}, {float(i + 1), y + 1}, {float(i), y + 1}});
    o->AddComponent<TilemapCollider2D>()->setCells(cells);
    GameObject* e = w.scene().CreateObject("Wire");
    e->layer = Layers::NameToLayer("Ground");
    std::vector<Vec2> zigzag;
    // The points alternate between y 20 and 21, so the wire crosses 20.5 in the middle of each
    // column. The 49 points make 48 edges, one for each column.
    for (int i = 0; i <= kColumns; ++i) zigzag.push_back({float(i), 20.0f + float(i % 2)});
    e->AddComponent<EdgeCollider2D>()->setPoints(zigzag);
    w.steps(1);
    const uint32_t ground = Layers::GetMask({"Ground"});

    struct Case {
        float dy;  // from the step's top (from the wire's midpoint)
        bool hit;
    };
    // The radius is 0.1, so 0.05 above or below an edge touches it. At 0.3 the circle is clear,
    // even of the wire's diagonal, which is then about 0.21 away. The samples sit in mid column,
    // half a unit from the step walls.
    const Case cases[] = {{0.05f, true}, {-0.05f, true}, {0.3f, false}};
    for (int i = 0; i < kColumns; ++i)
        for (const Case& c : cases) {
            SCOPED_TRACE("column " + std::to_string(i) + " dy " + std::to_string(c.dy));
            Collider2D* steps = Physics2D(*w.engine).OverlapCircle({float(i) + 0.5f, top(i) + c.dy}, 0.1f, ground);
            EXPECT_EQ(steps != nullptr, c.hit);
            Collider2D* wire = Physics2D(*w.engine).OverlapCircle({float(i) + 0.5f, 20.5f + c.dy}, 0.1f, ground);
            EXPECT_EQ(wire != nullptr, c.hit);
        }
}

// Two engines in one process each ask and step their own world: a body in
// one is not found from the other, and stepping one leaves the other still.
TEST(Physics, EachEngineQueriesAndStepsItsOwnWorld) {
    World a, b;
    GameObject* inA = a.box("InA", {0, 5}, {1, 1}, true);
    GameObject* inB = b.box("InB", {4, 5}, {1, 1}, false);
    a.steps(1);
    b.steps(1);
    struct Case {
        const char* what;
        // A handle held by value and bound to the engine of the object it was made from, so the
        // table can ask either world.
        Physics2D physics;
        Vec2 point;
        const GameObject* found;
    } cases[] = {
        {"a's box from a", Physics2D::of(*inA), {0, 5}, inA},
        {"a's box from b", Physics2D::of(*inB), {0, 5}, nullptr},
        {"b's box from b", Physics2D::of(*inB), {4, 5}, inB},
        {"b's box from a", Physics2D::of(*inA), {4, 5}, nullptr},
    };
    for (auto& c : cases) {
        // The mask admits every layer, so a miss can come only from asking the other world.
        Collider2D* hit = c.physics.OverlapPoint(c.point, ~0u);
        EXPECT_EQ(hit ? &hit->gameObject() : nullptr, c.found) << c.what;
    }
    // Taken after the single step above, so it is the height from which A must not move while only
    // the other world runs.
    const float fallenA = inA->transform.position().y;
    b.steps(30);  // half a second of b's time is none of a's
    EXPECT_FLOAT_EQ(inA->transform.position().y, fallenA);
    a.steps(30);
    EXPECT_LT(inA->transform.position().y, fallenA);
}
