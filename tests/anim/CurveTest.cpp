/*
 * Checks the value AnimationCurve gives inside and outside its key range, the wrap modes that fold
 * outside times back into that range, and the JSON forms a curve can be read from. The first test
 * runs a table of curves with known results, the second switches the wrap modes of one straight
 * line, and the third parses small documents and samples the curves.
 */
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.hpp"

using eng::AnimationCurve;
using eng::WrapMode;

TEST(AnimationCurve, EvaluatesLikeUnity) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float t, expected;
    } cases[] = {
        {"linear middle", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {"linear before start clamps", AnimationCurve::Linear(0, 0, 2, 4), -1, 0},
        {"linear after end clamps", AnimationCurve::Linear(0, 0, 2, 4), 3, 4},
        {"ease in-out middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease in-out quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"tangents", AnimationCurve({{0, 0, 0, 2}, {1, 1, 0, 0}}), 0.5f, 0.75f},
        {"one key", AnimationCurve({{3, 7}}), 10, 7},
        {"no key", AnimationCurve(), 1, 0},
        {"step", AnimationCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}), 0.99f, 1},
    };
    // The tangent case by hand, as a cubic Hermite: at 0.5 the end value weighs 0.5 and the
    // start's out tangent 0.125, so 0.5 * 1 + 0.125 * 2 = 0.75.
    for (auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, WrapModesRepeatOrMirrorOutsideTheKeys) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 10);
    c.postWrapMode = WrapMode::Loop;
    c.preWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(c.Evaluate(1.25f), 2.5f, 1e-4f);
    EXPECT_NEAR(c.Evaluate(3.5f), 5.0f, 1e-4f);
    EXPECT_NEAR(c.Evaluate(-0.25f), 2.5f, 1e-4f);
    // Mirroring repeats after two lengths: -1.25 + 2 = 0.75, which gives 7.5.
    EXPECT_NEAR(c.Evaluate(-1.25f), 7.5f, 1e-4f);
    c.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(c.Evaluate(1.25f), 7.5f, 1e-4f);
}

TEST(AnimationCurve, ReadsDesignerForms) {
    auto c = eng::parseAnimationCurve(nlohmann::json::parse(
        R"({ "keys": [[0, 0], {"time": 1, "value": 2, "inTangent": 0, "outTangent": 0}], "postWrapMode": "loop" })"));
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(c.keys[0].outTangent, 2.0f);  // linear from its neighbour
    EXPECT_FLOAT_EQ(c.keys[1].inTangent, 0.0f);   // given
    auto smooth = eng::parseAnimationCurve(nlohmann::json::parse(R"({ "keys": [[0, 0], [1, 1], [2, 0]], "tangents": "smooth" })"));
    EXPECT_NEAR(smooth.Evaluate(1), 1, 1e-6f);
    EXPECT_GT(smooth.Evaluate(0.9f), 0.9f);  // flat at the peak, not a corner
    // nlohmann's own exceptions do not derive from std::runtime_error, so one that escaped the
    // parser would fail this check.
    for (const char* bad : {R"([[1, 0], [0, 1]])", R"({ "keys": [[0, "x"]] })", R"({ "keys": [], "wrapMode": "bounce" })"})
        EXPECT_THROW(eng::parseAnimationCurve(nlohmann::json::parse(bad)), std::runtime_error) << bad;
}
