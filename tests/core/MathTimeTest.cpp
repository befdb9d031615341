/*
 * Checks transforms, maths helpers, random numbers and clocks against values worked out by hand.
 * Transform tests build a small hierarchy in a TestEngine and compare world and local placement,
 * while the maths, random and most clock checks need no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "support/TestEngine.hpp"

using eng::Vec3;

static void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transforms, WorldPlacementFollowsTheParentChain) {
    test::TestEngine e;
    auto& s = e.scene();
    auto* p = s.CreateObject("P");
    auto* c = s.CreateObject("C", &p->transform);
    p->transform.setPosition({2, 1, 0});
    p->transform.setLocalEulerAngles({0, 0, 90});
    p->transform.setLocalScale({2, 2, 1});
    c->transform.setLocalPosition({1, 0, 0});
    // Scale, then turn, then move: (1, 0) becomes (2, 0), then (0, 2) after 90 degrees about z,
    // then (2, 3) with the parent's (2, 1) added.
    expectNear(c->transform.position(), {2, 3, 0});
    expectNear(p->transform.InverseTransformPoint({2, 3, 0}), {1, 0, 0});
    c->transform.setPosition({0, 0, 0});
    // The way back: world (0, 0) minus (2, 1) is (-2, -1), turned by -90 degrees (-1, 2), and
    // halved (-0.5, 1).
    expectNear(c->transform.localPosition(), {-0.5f, 1, 0});
    expectNear(c->transform.lossyScale(), {2, 2, 1});
}

TEST(Transforms, TurningAboutYMirrorsX) {
    test::TestEngine e;
    auto* p = e.scene().CreateObject("P");
    auto* c = e.scene().CreateObject("C", &p->transform);
    c->transform.setLocalPosition({1, 0.5f, 0});
    p->transform.setLocalEulerAngles({0, 180, 0});
    expectNear(c->transform.position(), {-1, 0.5f, 0});
    // Reads the angle back as 180 about y, not as an equal turn expressed about x and z.
    expectNear(p->transform.eulerAngles(), {0, 180, 0});
    expectNear(p->transform.right(), {-1, 0, 0});
}

TEST(Transforms, SetParentKeepsWorldOrLocalPlacement) {
    test::TestEngine e;
    auto& s = e.scene();
    auto* platform = s.CreateObject("Platform");
    platform->transform.setPosition({5, 0, 0});
    auto* hero = s.CreateObject("Hero");
    hero->transform.setPosition({6, 1, 0});
    // Keeping the world position makes the local one 6 - 5 = 1 along x.
    hero->transform.SetParent(&platform->transform, true);
    expectNear(hero->transform.position(), {6, 1, 0});
    expectNear(hero->transform.localPosition(), {1, 1, 0});
    platform->transform.Translate({1, 0, 0});
    expectNear(hero->transform.position(), {7, 1, 0});
    hero->transform.SetParent(nullptr, true);
    expectNear(hero->transform.position(), {7, 1, 0});
    // Hero is a root again beside Platform, so detaching put it back in the scene's list.
    EXPECT_EQ(s.rootTransforms().size(), 2u);

    auto* other = s.CreateObject("Other");
    other->transform.setLocalPosition({1, 1, 0});
    // Keeping the local position (1, 1) moves the object to x = 7, as the platform now stands at
    // 6.
    other->transform.SetParent(&platform->transform, false);
    expectNear(other->transform.position(), {7, 1, 0});
    EXPECT_EQ(platform->transform.Find("Other"), &other->transform);
    EXPECT_EQ(s.Find("Platform/Other"), other);
    other->transform.SetParent(&other->transform);  // a cycle is refused
    EXPECT_EQ(other->transform.parent(), &platform->transform);
}

TEST(Transforms, InactiveWhenReparentedUnderAnInactiveObject) {
    test::TestEngine e;
    auto* hidden = e.scene().CreateObject("Hidden");
    hidden->SetActive(false);
    auto* o = e.scene().CreateObject("O");
    // O is never switched off itself; its state follows the parent and comes back once it is
    // detached.
    o->transform.SetParent(&hidden->transform);
    EXPECT_FALSE(o->activeInHierarchy());
    o->transform.SetParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
}

TEST(Maths, SmoothDampReachesItsTargetWithoutOvershoot) {
    // The velocity v is carried from call to call and must start at 0 for a motion from rest.
    float v = 0, x = 0;
    float maxSeen = 0;
    // 300 steps of 1/60 s are 5 s, long compared with the smoothing time of 0.3 s.
    for (int i = 0; i < 300; ++i) {
        x = eng::mathf::SmoothDamp(x, 10, v, 0.3f, 1e9f, 1 / 60.0f);
        maxSeen = std::max(maxSeen, x);
    }
    EXPECT_NEAR(x, 10, 1e-3);
    EXPECT_LE(maxSeen, 10.0f);
}

TEST(Maths, RoundToEven) {
    struct Case {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Other values go to the
        // nearest whole number.
        float in, out;
    } cases[] = {{-12.5f, -12}, {-13.5f, -14}, {7.4f, 7}, {2.5f, 2}, {3.5f, 4}, {-0.4f, 0}};
    for (auto c : cases) EXPECT_EQ(eng::mathf::RoundToEven(c.in), c.out) << c.in;
}

TEST(Maths, ColoursFromHex) {
    eng::Color c;
    EXPECT_TRUE(eng::Color::FromHex("#1d2b3a", c));
    EXPECT_NEAR(c.r, 0x1d / 255.0f, 1e-6);
    // Six digits carry no alpha, so the colour is opaque.
    EXPECT_EQ(c.a, 1);
    // Missing hash, wrong digit counts, digits that are not hex, and empty text.
    for (const char* bad : {"1d2b3a", "#12345", "#gg0000", "", "#1234567"}) EXPECT_FALSE(eng::Color::FromHex(bad, c)) << bad;
}

TEST(Randomness, SeededSequencesRepeatAndRangesIncludeTheirEnds) {
    eng::Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(eng::Random::RangeInclusive(1, 3));
    // The same seed again must replay the same 50 numbers.
    eng::Random::InitState(42);
    std::vector<int> b;
    for (int i = 0; i < 50; ++i) b.push_back(eng::Random::RangeInclusive(1, 3));
    EXPECT_EQ(a, b);
    EXPECT_NE(std::find(a.begin(), a.end(), 1), a.end());
    EXPECT_NE(std::find(a.begin(), a.end(), 3), a.end());
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // The int form leaves out its upper end, so 3 is the largest result; the float form below
        // may return its end.
        int v = eng::Random::Range(0, 4);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 4);
        sawMax |= v == 3;
        float f = eng::Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMax);
    // An empty int range returns its bound.
    EXPECT_EQ(eng::Random::Range(5, 5), 5);
}

TEST(Clocks, SetLocalTimeMovesWithGameTimeOnly) {
    eng::Clock c;
    c.setLocalOffset(3600);
    auto t = eng::Clock::parseIso8601Local("2026-12-23T10:00:00");
    ASSERT_TRUE(t);
    c.setLocalNow(*t);
    EXPECT_EQ(c.localNowMicros(), *t);
    // Local time is one hour ahead, so UTC is 3600 s less, counted in microseconds.
    EXPECT_EQ(c.utcNowMicros(), *t - 3600 * 1000000LL);
    c.advance(1.5);
    EXPECT_EQ(c.localNowMicros(), *t + 1500000);
    for (const char* bad : {"2026-13-01T00:00:00", "yesterday", "2026-12-23X10:00:00", "2026-12-23T25:00:00"})
        EXPECT_FALSE(eng::Clock::parseIso8601Local(bad)) << bad;
    // A date alone means midnight, one day after the epoch.
    EXPECT_EQ(*eng::Clock::parseIso8601Local("1970-01-02"), 86400LL * 1000000);
}

TEST(Clocks, HeadlessEnginesClockAdvancesWithFrames) {
    test::TestEngine e;
    int64_t before = e->clock().utcNowMicros();
    e.frames(60);
    // 60 frames of 1/60 s make one second; the tolerance of 2 microseconds covers rounding.
    EXPECT_NEAR(double(e->clock().utcNowMicros() - before), 1e6, 2.0);
}
