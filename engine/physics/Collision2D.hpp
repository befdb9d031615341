#pragma once
#include <vector>

#include "engine/core/Math.hpp"

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// One point of a solid contact. `normal` is seen from the receiving side: it
// points from the other collider towards the receiver, i.e. it is the surface
// normal of the other collider at the point. A box resting on the floor gets
// (0, 1); the floor, told about the same contact, gets (0, -1) — so a platform
// sees "normal.y < 0" when something came down on top of it.
struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
    float separation = 0;      // negative while overlapping
    float normalImpulse = 0;
    Collider2D* collider = nullptr;       // the other one
    Collider2D* otherCollider = nullptr;  // the receiver's own
};

// What a solid contact callback gets. Names follow the receiver's point of view:
// `collider`, `rigidbody`, `gameObject` are the OTHER party's; `otherCollider`,
// `otherRigidbody` are the receiver's own (the engine convention level code
// was written against). The pointers are valid during the callback only; keep
// a Ref<> to hold on to anything.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec2 relativeVelocity;                  // the other's velocity minus the receiver's
    // Empty in OnCollisionExit2D (the contact is gone).
    std::vector<ContactPoint2D> contacts;
    bool enabled = true;

    int contactCount() const { return int(contacts.size()); }
    // A zero contact when out of range, so careless indexing does not crash.
    ContactPoint2D GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[size_t(index)] : ContactPoint2D{};
    }
};

}  // namespace eng
