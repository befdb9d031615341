/*
 * Keeps a rigid body's settings in component fields and passes changes on to the Box2D body behind
 * host_ while there is one. Enabling and disabling hand the component to PhysicsWorld; without a
 * host the setters still store their values, velocity getters answer from the pending fields, and
 * forces are dropped. Angles are degrees at this interface and radians in Box2D, so they are
 * converted on each crossing. Changes that make Box2D recompute mass must be followed by
 * applyMass, or the configured mass is lost.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Loader.hpp"
#include "engine/core/Registry.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace eng {

namespace {
constexpr const char* kBodyTypes[] = {"Dynamic", "Kinematic", "Static"};
constexpr const char* kForceModes[] = {"Force", "Impulse"};
constexpr const char* kDetection[] = {"Discrete", "Continuous"};
b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
}  // namespace

// The unnamed argument only selects the overload; its value is not read. The spans view static
// arrays, so they stay valid after the call.
std::span<const char* const> enumNames(RigidbodyType2D) { return kBodyTypes; }
std::span<const char* const> enumNames(ForceMode2D) { return kForceModes; }
std::span<const char* const> enumNames(CollisionDetectionMode2D) { return kDetection; }

// Accepts an integer, a name, or an array mixing both, whose bits are combined:
// ["FreezePositionX", "FreezeRotation"] gives 1 | 4 = 5. An empty array gives 0, no constraints.
void readField(const nlohmann::json& j, RigidbodyConstraints2D& v, LoadContext& ctx) {
    auto one = [&](const nlohmann::json& e) -> uint8_t {
        if (e.is_number_integer()) {
            int n = e.get<int>();
            if (n < 0 || n > 7) ctx.fail("constraints must be 0 to 7");
            return uint8_t(n);
        }
        if (!e.is_string()) ctx.fail("expected constraint names");
        static const std::pair<const char*, uint8_t> names[] = {
            {"None", 0}, {"FreezePositionX", 1}, {"FreezePositionY", 2}, {"FreezePosition", 3}, {"FreezeRotation", 4},
            {"FreezeAll", 7}};
        std::string s = e.get<std::string>();
        for (auto& [n, bits] : names)
            if (s == n) return bits;
        // The lambda has no return value past this point, so it depends on fail() not returning.
        ctx.fail("unknown constraint \"" + s + "\"");
    };
    uint8_t bits = 0;
    if (j.is_array())
        for (const auto& e : j) bits |= one(e);
    else
        bits = one(j);
    v = RigidbodyConstraints2D(bits);
}

void Rigidbody2D::Fields(FieldSet& f) {
    // "drag" and "linearDrag" are two keys for the same field. A loaded velocity lands in
    // pendingVelocity_, which velocity() reports until a body exists.
    f("bodyType", &Rigidbody2D::bodyType_)
        ("mass", &Rigidbody2D::mass_)
        ("gravityScale", &Rigidbody2D::gravityScale_)
        ("drag", &Rigidbody2D::drag_)
        ("linearDrag", &Rigidbody2D::drag_)
        ("angularDrag", &Rigidbody2D::angularDrag_)
        ("constraints", &Rigidbody2D::constraints_)
        ("collisionDetectionMode", &Rigidbody2D::detection_)
        ("velocity", &Rigidbody2D::pendingVelocity_);
}

Rigidbody2D::~Rigidbody2D() = default;

PhysicsWorld* Rigidbody2D::world() const { return PhysicsWorld::of(scene().engine()); }

void Rigidbody2D::Awake() {}

void Rigidbody2D::OnEnable() {
    if (auto* w = world()) w->rigidbodyEnabled(*this);
}

void Rigidbody2D::OnDisable() {
    if (auto* w = world()) w->rigidbodyDisabled(*this);
}

void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    if (t == bodyType_) return;
    bodyType_ = t;
    if (!host_) return;
    b2Body* b = host_->body;
    b->SetType(t == RigidbodyType2D::Dynamic ? b2_dynamicBody
               : t == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody);
    if (t != RigidbodyType2D::Static) b->SetAwake(true);
    // SetType resets the body's mass data from its fixtures, so the mass has to be applied again
    // after it, not before.
    world()->applyMass(*host_);
    world()->deliverEvents();  // the type change ended the body's contacts
}

Vec2 Rigidbody2D::velocity() const {
    if (!host_) return pendingVelocity_;
    b2Vec2 v = host_->body->GetLinearVelocity();
    return {v.x, v.y};
}

// The pending value is written even with a body present. A zero velocity does not wake a sleeping
// body.
void Rigidbody2D::setVelocity(Vec2 v) {
    pendingVelocity_ = v;
    if (host_) {
        host_->body->SetLinearVelocity(toB2(v));
        if (v.sqrMagnitude() > 0) host_->body->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    return host_ ? host_->body->GetAngularVelocity() * kRad2Deg : pendingAngularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float d) {
    pendingAngularVelocity_ = d;
    if (host_) host_->body->SetAngularVelocity(d * kDeg2Rad);
}

// Does nothing without a dynamic body; the force is not kept for later. An impulse changes
// velocity at once by force / mass, so 10 on a body of mass 2 adds 5, while a force acts over the
// time step.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!host_ || host_->body->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) host_->body->ApplyLinearImpulseToCenter(toB2(force), true);
    else host_->body->ApplyForceToCenter(toB2(force), true);
}

// The position is a world point; a push whose line misses the centre of mass also changes the
// spin.
void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 position, ForceMode2D mode) {
    if (!host_ || host_->body->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) host_->body->ApplyLinearImpulse(toB2(force), toB2(position), true);
    else host_->body->ApplyForce(toB2(force), toB2(position), true);
}

// Scaling the torque keeps results in degrees: an angular impulse of 180 on a rotational inertia
// of 1 adds 180 degrees per second.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!host_ || host_->body->GetType() != b2_dynamicBody) return;
    if (mode == ForceMode2D::Impulse) host_->body->ApplyAngularImpulse(torque * kDeg2Rad, true);
    else host_->body->ApplyTorque(torque * kDeg2Rad, true);
}

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (host_) {
        host_->body->SetGravityScale(s);
        // Box2D applies no gravity to sleeping bodies, so without this a resting body would ignore
        // the new scale.
        host_->body->SetAwake(true);
    }
}

void Rigidbody2D::setMass(float m) {
    mass_ = m;
    if (host_) world()->applyMass(*host_);
}

void Rigidbody2D::setDrag(float d) {
    drag_ = d;
    if (host_) host_->body->SetLinearDamping(d);
}

void Rigidbody2D::setAngularDrag(float d) {
    angularDrag_ = d;
    if (host_) host_->body->SetAngularDamping(d);
}

void Rigidbody2D::setConstraints(RigidbodyConstraints2D c) {
    // The old bits must be saved before the overwrite, since both the frozen position and the
    // rotation check compare against them.
    RigidbodyConstraints2D old = constraints_;
    constraints_ = c;
    if (!host_) return;
    b2Body* b = host_->body;
    b2Vec2 p = b->GetPosition();
    // Newly frozen axes hold where the body is now.
    if (!any(old & RigidbodyConstraints2D::FreezePositionX)) host_->frozen.x = p.x;
    // An axis that was already frozen keeps its held coordinate. Going from 1 to 3 with the body
    // at (2.1, 5) leaves frozen.x alone and sets frozen.y to 5.
    if (!any(old & RigidbodyConstraints2D::FreezePositionY)) host_->frozen.y = p.y;
    // The XOR is nonzero here only if the rotation bit flipped: 4 to 7 differs by 3, which lacks
    // bit 4, so nothing is done. SetFixedRotation resets the mass data, hence applyMass after it.
    if (any((old ^ c) & RigidbodyConstraints2D::FreezeRotation)) {
        b->SetFixedRotation(freezeRotation());
        world()->applyMass(*host_);
    }
    b->SetAwake(true);
}

// Only the rotation bit changes; switching it off from FreezeAll (7) leaves both position axes
// frozen (3).
void Rigidbody2D::setFreezeRotation(bool on) {
    setConstraints(on ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                      : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}

void Rigidbody2D::setCollisionDetectionMode(CollisionDetectionMode2D m) {
    detection_ = m;
    if (host_) host_->body->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

Vec2 Rigidbody2D::position() const {
    if (!host_) return transform().position().xy();
    b2Vec2 p = host_->body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::setPosition(Vec2 p) {
    Vec3 old = transform().position();
    // The z coordinate is kept, as physics only deals with x and y.
    transform().setPosition({p.x, p.y, old.z});  // the next step teleports the body
    if (host_) {
        // Moving the body now lets position() return p before the next step. The held position
        // moves along with it, otherwise a frozen axis would still refer to the old place.
        host_->body->SetTransform(toB2(p), host_->body->GetAngle());
        host_->frozen = p;
    }
}

float Rigidbody2D::rotation() const {
    if (!host_) return transform().eulerAngles().z;
    return host_->body->GetAngle() * kRad2Deg;
}

void Rigidbody2D::setRotation(float degrees) {
    float cur = rotation();
    transform().setRotation(Quat::Euler(0, 0, degrees - cur) * transform().rotation());
}

// With a body this only records the target, so position() does not change in this call and a later
// call before the move replaces the target. Without one the object jumps there at once.
void Rigidbody2D::MovePosition(Vec2 p) {
    if (!host_) {
        setPosition(p);
        return;
    }
    host_->moving = true;
    host_->target = p;
}

bool Rigidbody2D::IsAwake() const { return host_ && host_->body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (host_) host_->body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (host_) host_->body->SetAwake(false);
}

// True as soon as one of the body's colliders touches the other; a body without colliders touches
// nothing.
bool Rigidbody2D::IsTouching(const Collider2D& other) const {
    if (!host_) return false;
    for (Collider2D* c : host_->colliders)
        if (c->IsTouching(other)) return true;
    return false;
}

bool Rigidbody2D::IsTouchingLayers(uint32_t mask) const {
    if (!host_) return false;
    for (Collider2D* c : host_->colliders)
        if (c->IsTouchingLayers(mask)) return true;
    return false;
}

std::span<Collider2D* const> Rigidbody2D::attachedColliders() const {
    if (!host_) return {};
    // Colliders enabled since the last step are attached first, so that they appear in the list.
    // The returned span views the host's own vector, so do not hold it across changes to colliders
    // or the body.
    world()->flush();
    return host_->colliders;
}

}  // namespace eng
