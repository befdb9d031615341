#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

struct LoadContext;

struct Keyframe {
    float time = 0, value = 0;
    float inTangent = 0, outTangent = 0;  // slopes; an infinite one holds the value (a step)
};

enum class WrapMode { Clamp, Loop, PingPong };

// A value over time through keyframes joined by cubic Hermite segments, as
// Unity evaluates them; outside the keys the wrap modes apply.
class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // in time order
    WrapMode preWrapMode = WrapMode::Clamp, postWrapMode = WrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    float Evaluate(float time) const;
    int length() const { return int(keys.size()); }
    float duration() const { return keys.empty() ? 0 : keys.back().time - keys.front().time; }

    enum class Tangents { Linear, Smooth, Constant };
    // Fills the tangents of every key from its neighbours.
    void computeTangents(Tangents mode);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
};

// { "keys": [[t, v], [t, v, in, out], {"time", "value", "inTangent", "outTangent"}],
//   "tangents": "linear" | "smooth" | "constant" (for keys without their own),
//   "preWrapMode" / "postWrapMode" / "wrapMode": "clamp" | "loop" | "pingpong" }
// or just the list of keys.
void readField(const nlohmann::json& j, AnimationCurve& v, LoadContext& ctx);
// The same without a load context; throws std::runtime_error with the reason.
AnimationCurve parseAnimationCurve(const nlohmann::json& j);

}  // namespace eng
