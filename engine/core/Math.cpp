/*
 * Computes vector angles, colours, rotations and damped movement. The rotation code shares one
 * convention, Euler angles in degrees applied in the order Z, X, Y, so Euler and eulerAngles must
 * change together. Rotating a vector and reading angles back both assume a quaternion of length 1.
 * SmoothDamp keeps no state of its own: the caller stores velocity and passes it in again on the
 * next step.
 */
#include "engine/core/Math.hpp"

#include <cstdio>
#include <cstring>
#include <limits>

namespace eng {

float Vec2::Angle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    // A vector of almost no length has no direction; returning 0 avoids dividing by zero.
    if (denom < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos would give NaN.
    float d = std::clamp(Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// out is written only when the whole text is valid. "#FF8000" gives the bytes 255, 128, 0 and the
// preset alpha 255, so the result is about {1, 0.502, 0, 1}.
bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}

// The axis must have length 1. The half angle is used because a quaternion acts twice on the
// vector it rotates.
static Quat axisAngle(float ax, float ay, float az, float deg) {
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {ax * s, ay * s, az * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
    // Applied in the order Z, X, Y: q = qy * qx * qz.
    return axisAngle(0, 1, 0, d.y) * axisAngle(1, 0, 0, d.x) * axisAngle(0, 0, 1, d.z);
}

// The right-hand rotation acts first, so swapping the operands generally changes the result.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    Quat e = b;
    if (d < 0) {  // the same rotation the short way round
        d = -d;
        e = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa, wb;
    // For nearly equal rotations sin(theta) is close to 0 and the division below would be
    // unstable. Plain linear weights are close enough there, and the final normalisation restores
    // the length.
    if (d > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(d), s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{wa * a.x + wb * e.x, wa * a.y + wb * e.y, wa * a.z + wb * e.z, wa * a.w + wb * e.w};
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : b;
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz), v.z + w * tz + (x * ty - y * tx)};
}

// fmod keeps the sign of its input, hence the added turn: -90 becomes 270, and 450 becomes 90.
static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;  // keep 360 - epsilon from showing up
    return a;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of q = qy * qx * qz (rotation matrix R = Ry Rx Rz).
    float sinX = 2 * (w * x - y * z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x at 90 degrees up or down, y and z turn about the same line and cannot be told apart.
    // z is set to 0 and y carries the whole turn.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRad2Deg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

namespace mathf {

// Moves like a critically damped spring. The lower bound on smoothTime keeps omega finite.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance handled in one step, and with it the speed. target is shifted to match,
    // so originalTo keeps the real goal.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step has passed the goal: going from 0 to 10, an output of 10.2 is set back to
    // 10 and the velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // Vector form: clamp the whole change, not each axis.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float mag = change.magnitude();
    // Scaling by length keeps the direction of travel.
    if (mag > maxChange && mag > 0) change = change * (maxChange / mag);
    target = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vec3 output = target + (change + temp) * exp;
    Vec3 origMinusCur = originalTo - current;
    Vec3 outMinusOrig = output - originalTo;
    // A positive dot product means the output lies beyond the goal in the direction of travel.
    if (origMinusCur.x * outMinusOrig.x + origMinusCur.y * outMinusOrig.y + origMinusCur.z * outMinusOrig.z > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vec3{};
    }
    return output;
}

// 2.5 gives 2 and 3.5 gives 4.
float RoundToEven(float v) { return std::nearbyint(v); }  // default rounding mode is to nearest, ties to even

}  // namespace mathf
}  // namespace eng
