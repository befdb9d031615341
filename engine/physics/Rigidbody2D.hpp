#pragma once
#include <cstdint>
#include <span>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace eng {

class Collider2D;
class FieldSet;
struct BodyHost;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
std::span<const char* const> enumNames(RigidbodyType2D);

enum class ForceMode2D { Force = 0, Impulse = 1 };
std::span<const char* const> enumNames(ForceMode2D);

enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
std::span<const char* const> enumNames(CollisionDetectionMode2D);

// Bit flags; designers write a number, a name ("FreezeRotation") or a list of names.
enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(uint8_t(a) | uint8_t(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(uint8_t(a) & uint8_t(b));
}
constexpr RigidbodyConstraints2D operator^(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(uint8_t(a) ^ uint8_t(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) { return RigidbodyConstraints2D(~uint8_t(a) & 7); }
constexpr bool any(RigidbodyConstraints2D c) { return uint8_t(c) != 0; }
struct LoadContext;
void readField(const nlohmann::json& j, RigidbodyConstraints2D& v, LoadContext& ctx);

// A Box2D body for its object. Colliders on the object and on its children
// (down to the next rigid body) are attached to it. The body follows its
// transform when game code moves it (a teleport before the next step) and
// writes its pose back after every step. Angles are in degrees, velocities in
// world units per second.
class Rigidbody2D : public Component {
public:
    static void Fields(FieldSet& f);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool k) { setBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    RigidbodyConstraints2D constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints2D c);
    bool freezeRotation() const { return any(constraints_ & RigidbodyConstraints2D::FreezeRotation); }
    void setFreezeRotation(bool on);
    CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode2D m);

    // The body's pose in the world. Setting it teleports body and transform.
    Vec2 position() const;
    void setPosition(Vec2 p);
    float rotation() const;
    void setRotation(float degrees);
    // Kinematic movement: reach this position during the next step.
    void MovePosition(Vec2 p);

    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask = 0xffffffffu) const;
    // The colliders attached to this body now.
    std::span<Collider2D* const> attachedColliders() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct BodyHost;
    PhysicsWorld* world() const;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
    // Values set before the body exists are applied when it is made.
    Vec2 pendingVelocity_{};
    float pendingAngularVelocity_ = 0;
    BodyHost* host_ = nullptr;
};

}  // namespace eng
