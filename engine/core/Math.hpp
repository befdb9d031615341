/*
 * Supplies the value types for positions, colours and rotations, with the scalar helpers that go
 * with them. They are plain values with no shared state. normalized, Distance and MoveTowards go
 * through magnitude, while sqrMagnitude leaves out the square root. Euler angles are taken and
 * returned in degrees, and kDeg2Rad and kRad2Deg convert for the radian-based standard functions.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of each component, so values that differ only by rounding count as
    // different.
    constexpr bool operator==(const Vec2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Compare this with a squared limit: a distance of 5 is tested as 25.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // A length of 1e-5 or less gives the zero vector instead of a division by almost nothing, so
    // callers can't count on a unit result. {3, 4} has length 5 and gives {0.6, 0.8}.
    Vec2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static float Angle(Vec2 a, Vec2 b);  // unsigned, degrees
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is expected, with z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vec3{}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    // t is not clamped, unlike in mathf::Lerp: from 0 to 10 with t = 1.5 this gives 15 per
    // component, the scalar one 10.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // At most maxDelta closer to target; exactly target once it is that near.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        const Vec3 d = target - current;
        const float dist = d.magnitude();
        // The zero test prevents 0/0 when the points coincide and maxDelta is negative. From x = 0
        // to 10 with maxDelta 3 the result is 3, and from 8 it is 10.
        if (dist <= maxDelta || dist == 0) return target;
        return current + d / dist * maxDelta;
    }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color a, Color b, float t);
    // "#RRGGBB" or "#RRGGBBAA"; returns false on a malformed text.
    static bool FromHex(const char* text, Color& out);
};

// Rotation as a unit quaternion; Euler angles in degrees, applied Z, then X, then Y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    static constexpr Quat identity() { return {}; }
    Vec3 eulerAngles() const;  // each in [0, 360)
    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    // Negating the vector part inverts only a unit quaternion; any other length would also need
    // dividing by its square.
    Quat inverse() const { return {-x, -y, -z, w}; }
    // Spherical interpolation along the shorter arc; t is clamped to 0..1.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
};

namespace mathf {
// std::clamp requires lo <= hi; swapped bounds are undefined behaviour.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, 1e-4 at 100, and stops shrinking at 8e-6 once
    // both magnitudes are below 8.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Critically damped spring towards target (the game's camera follow).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);
// Round half to even, as the level map needs.
float RoundToEven(float v);
}  // namespace mathf

}  // namespace eng
