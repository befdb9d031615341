/*
 * Evaluates curves made of keyframes and reads them from JSON. Evaluate brings a time outside the
 * keys back into range by the wrap mode, finds the two keys around it by binary search and blends
 * them with a cubic Hermite. Tangents come from the key data or from computeTangents, which
 * derives them from neighbouring keys. All of this relies on keys being in time order, which the
 * parser checks and code that fills keys directly must ensure. readField hands the parser's errors
 * to the load context.
 */
#include "engine/anim/AnimationCurve.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.hpp"

namespace eng {

namespace {
// Tangents are slopes in value per unit of time, so they are scaled by dt to fit s, which runs
// from 0 to 1. From (0, 0) to (2, 10) with flat tangents, t = 0.5 gives s = 0.25 and a weight of
// 0.15625 for b, so 1.5625.
float hermite(const Keyframe& a, const Keyframe& b, float t) {
    float dt = b.time - a.time;
    // Two keys at the same time form a jump: the later value is used and the division by dt is
    // avoided.
    if (dt <= 0) return b.value;
    // An infinite tangent on either side of the segment holds a's value. This must come before the
    // polynomial, where infinity times zero would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float m0 = a.outTangent * dt, m1 = b.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

// With start 0 and len 2, Loop takes t = -0.5 to 1.5, as floor also rounds negative u down.
// PingPong takes t = 3 to 1 (u = 1.5, so 2 - 1.5 = 0.5 of the length) and mirrors times before the
// start through fabs. Clamp returns t unchanged, since Evaluate deals with it before calling.
float wrap(float t, float start, float len, WrapMode mode) {
    if (len <= 0) return start;
    float u = (t - start) / len;
    switch (mode) {
        case WrapMode::Loop: return start + (u - std::floor(u)) * len;
        case WrapMode::PingPong: {
            float m = std::fmod(std::fabs(u), 2.0f);
            return start + (m <= 1 ? m : 2 - m) * len;
        }
        case WrapMode::Clamp: break;
    }
    return t;
}

WrapMode wrapFrom(const nlohmann::json& j) {
    if (!j.is_string()) throw std::runtime_error("expected a wrap mode: \"clamp\", \"loop\" or \"pingpong\"");
    std::string s = j.get<std::string>();
    if (s == "clamp" || s == "once") return WrapMode::Clamp;
    if (s == "loop") return WrapMode::Loop;
    if (s == "pingpong" || s == "pingPong") return WrapMode::PingPong;
    throw std::runtime_error("unknown wrap mode \"" + s + "\"");
}

float number(const nlohmann::json& j, const char* what) {
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // JSON has no number for infinity, so it is written as a string; a tangent uses it to hold
        // a value.
        if (s == "inf" || s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-inf" || s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    throw std::runtime_error(std::string("expected a number for ") + what);
}
}  // namespace

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys[0].value;
    const float start = keys.front().time, end = keys.back().time, len = end - start;
    if (t < start) {
        if (preWrapMode == WrapMode::Clamp) return keys.front().value;
        t = wrap(t, start, len, preWrapMode);
    } else if (t > end) {
        if (postWrapMode == WrapMode::Clamp) return keys.back().value;
        t = wrap(t, start, len, postWrapMode);
    }
    // The segment holding t.
    size_t lo = 0, hi = keys.size() - 1;
    // Keeps keys[lo] at or before t and ends with neighbours. For keys at 0, 1, 2, 3 and t = 1.5,
    // lo becomes 1, then hi becomes 2. A time equal to an inner key's picks the segment that
    // starts there.
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (keys[mid].time <= t) lo = mid;
        else hi = mid;
    }
    return hermite(keys[lo], keys[hi], t);
}

// Overwrites the tangents of every key. For (0, 0), (1, 2), (3, 2) the middle key gets in 2 and
// out 0 with Linear, and 1 for both with Smooth.
void AnimationCurve::computeTangents(Tangents mode) {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys[i];
        if (mode == Tangents::Constant) {
            k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
            continue;
        }
        auto slope = [&](size_t a, size_t b) {
            float dt = keys[b].time - keys[a].time;
            return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        // The first key has no segment before it and the last none after it, so each uses the
        // slope of its only one; a lone key gets 0.
        float in = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0);
        float out = i + 1 < n ? slope(i, i + 1) : in;
        if (i == 0) in = out;
        if (mode == Tangents::Smooth) {
            float avg = (i == 0 || i + 1 == n) ? 0 : (in + out) / 2;  // flat at the ends
            k.inTangent = k.outTangent = avg;
        } else {
            k.inTangent = in;
            k.outTangent = out;
        }
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    AnimationCurve c({{t0, v0}, {t1, v1}});
    c.computeTangents(Tangents::Linear);
    return c;
}

// Zero tangents at both keys make the curve leave and arrive flat.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// Takes either a bare list of keys or an object with "keys" and options; without "tangents" the
// keys are joined by straight lines.
AnimationCurve parseAnimationCurve(const nlohmann::json& j) {
    const nlohmann::json* keys = &j;
    AnimationCurve c;
    using Tangents = AnimationCurve::Tangents;
    Tangents mode = Tangents::Linear;
    if (j.is_object()) {
        if (!j.contains("keys")) throw std::runtime_error("a curve needs \"keys\"");
        keys = &j["keys"];
        // Sets both ends first, so that preWrapMode or postWrapMode can then override one of them.
        if (j.contains("wrapMode")) c.preWrapMode = c.postWrapMode = wrapFrom(j["wrapMode"]);
        if (j.contains("preWrapMode")) c.preWrapMode = wrapFrom(j["preWrapMode"]);
        if (j.contains("postWrapMode")) c.postWrapMode = wrapFrom(j["postWrapMode"]);
        if (j.contains("tangents")) {
            std::string t = j["tangents"].is_string() ? j["tangents"].get<std::string>() : "";
            if (t == "linear") mode = Tangents::Linear;
            else if (t == "smooth") mode = Tangents::Smooth;
            else if (t == "constant") mode = Tangents::Constant;
            else throw std::runtime_error("tangents must be \"linear\", \"smooth\" or \"constant\"");
        }
    }
    if (!keys->is_array()) throw std::runtime_error("expected a list of keys");
    // Runs parallel to c.keys and records which keys brought tangents of their own. One of the two
    // is enough to count, and the other then keeps Keyframe's default.
    std::vector<bool> given;
    for (const auto& k : *keys) {
        Keyframe f;
        bool hasTangents = false;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            f.time = number(k[0], "a key's time");
            f.value = number(k[1], "a key's value");
            if (k.size() == 4) {
                f.inTangent = number(k[2], "a key's in tangent");
                f.outTangent = number(k[3], "a key's out tangent");
                hasTangents = true;
            }
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            f.time = number(k["time"], "time");
            f.value = number(k["value"], "value");
            if (k.contains("inTangent") || k.contains("outTangent")) {
                hasTangents = true;
                if (k.contains("inTangent")) f.inTangent = number(k["inTangent"], "inTangent");
                if (k.contains("outTangent")) f.outTangent = number(k["outTangent"], "outTangent");
            }
        } else {
            throw std::runtime_error("a key is [time, value], [time, value, in, out] or {\"time\", \"value\"}");
        }
        // Equal times are allowed, as they make a jump; only going back is an error.
        if (!c.keys.empty() && f.time < c.keys.back().time) throw std::runtime_error("keys must be in time order");
        c.keys.push_back(f);
        given.push_back(hasTangents);
    }
    // Tangents are worked out on a copy because computeTangents would overwrite the given ones. In
    // [0, 0], [1, 2, 0, 0], [2, 0] the outer keys get slopes 2 and -2, while the middle one stays
    // flat as written.
    AnimationCurve automatic = c;
    automatic.computeTangents(mode);
    for (size_t i = 0; i < c.keys.size(); ++i)
        if (!given[i]) c.keys[i] = automatic.keys[i];
    return c;
}

void readField(const nlohmann::json& j, AnimationCurve& v, LoadContext& ctx) {
    try {
        // v is assigned only after the whole curve has parsed, so on an error it keeps its earlier
        // value.
        v = parseAnimationCurve(j);
    } catch (const std::runtime_error& e) {
        ctx.fail(e.what());
    }
}

}  // namespace eng
