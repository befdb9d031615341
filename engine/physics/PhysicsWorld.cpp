/*
 * Keeps a Box2D world in step with the scene. Each attached collider belongs to a BodyHost, which
 * wraps the body of the nearest active Rigidbody2D or a static body for the collider's own object.
 * A fixed step copies moved transforms into Box2D, runs the solver and writes awake bodies back.
 * Enabled colliders wait in pending_ until flush, which steps and ray or overlap queries call
 * first. Box2D's contact callbacks only queue events, because its world is locked while stepping;
 * drain and dispatchStay deliver them to components afterwards.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"

namespace eng {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// createFixtures stores the collider in the fixture's user data; this reads it back.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The 2D angle of a transform: where its x axis points in the world.
float angleOf(const Transform& t) {
    Vec3 r = t.TransformDirection({1, 0, 0});
    return std::atan2(r.y, r.x);
}

Vec2 rotate(Vec2 v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Number of ancestors, 0 for a root. finishStep sorts by it to write parents before their
// children.
int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

// Convex hull (CCW) with near-duplicate points welded; fewer than 3 points when degenerate.
std::vector<Vec2> hull(std::vector<Vec2> p) {
    // The monotone chain method below needs the points ordered by x, then y. It builds the lower
    // side from left to right, then the upper side from right to left.
    std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vec2> h(p.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 1e-7f) --k;
        h[k++] = p[i];
    }
    // t marks where the upper side starts, so popping points here cannot eat into the finished
    // lower side.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 1e-7f) --k;
        h[k++] = p[i];
    }
    // The second pass ends on the point the first one started from, so the last entry is a
    // duplicate.
    h.resize(k > 1 ? k - 1 : k);
    std::vector<Vec2> out;
    for (Vec2 v : h)
        if (out.empty() || (v - out.back()).sqrMagnitude() > b2_linearSlop * b2_linearSlop) out.push_back(v);
    // The first and last points are neighbours in the closed hull, so they are welded like the
    // others.
    if (out.size() > 1 && (out.front() - out.back()).sqrMagnitude() <= b2_linearSlop * b2_linearSlop) out.pop_back();
    if (out.size() < 3) return {};
    float area = 0;
    for (size_t i = 0; i < out.size(); ++i) area += cross({0, 0}, out[i], out[(i + 1) % out.size()]);
    // `area` holds twice the real area, so hulls under 5e-6 square units count as degenerate.
    if (area < 1e-5f) return {};
    return out;
}

// Box2D chains must not have vertices that nearly coincide, so a point within twice the linear
// slop of the last kept one is dropped. CreateLoop adds the closing edge itself, so a loop whose
// end repeats its start loses that last point.
std::vector<b2Vec2> cleanChain(const std::vector<Vec2>& pts, bool loop) {
    std::vector<b2Vec2> v;
    for (Vec2 p : pts)
        if (v.empty() || (fromB2(v.back()) - p).sqrMagnitude() > 4 * b2_linearSlop * b2_linearSlop) v.push_back(toB2(p));
    if (loop && v.size() > 1 && (fromB2(v.front()) - fromB2(v.back())).magnitude() <= 2 * b2_linearSlop) v.pop_back();
    return v;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    // Box2D now calls BeginContact, EndContact and ShouldCollide on this object.
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
}

// The listener goes first, so that no contact callback arrives during teardown. Components may
// outlive the world, so their pointers to hosts and fixtures are cleared before those are freed.
PhysicsWorld::~PhysicsWorld() {
    world_->SetContactListener(nullptr);
    for (auto& h : hosts_) {
        if (h->rb) h->rb->host_ = nullptr;
        for (Collider2D* c : h->colliders) {
            c->host_ = nullptr;
            c->fixtures_.clear();
        }
    }
    world_.reset();
}

// Until the next scene start or step, drain throws queued events away, so taking a scene's objects
// apart does not call contact handlers.
void PhysicsWorld::sceneUnloaded() { suppress_ = true; }

// Gravity may be [x, y], an object with x and y, or one number for y: -20 gives (0, -20). A
// missing setting resets it to (0, -9.81), so one scene's gravity does not leak into the next.
void PhysicsWorld::sceneStarting(const nlohmann::json& settings) {
    suppress_ = false;
    queue_.clear();
    b2Vec2 g(0, -9.81f);
    if (settings.is_object() && settings.contains("gravity")) {
        const auto& j = settings["gravity"];
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) g = {j[0].get<float>(), j[1].get<float>()};
        else if (j.is_object() && j.contains("x") && j.contains("y")) g = {j["x"].get<float>(), j["y"].get<float>()};
        else if (j.is_number()) g = {0, j.get<float>()};
        else log::error("settings.gravity: expected [x, y]");
    }
    world_->SetGravity(g);
}

// --- bodies ------------------------------------------------------------------

BodyHost* PhysicsWorld::hostFor(Rigidbody2D& rb) {
    // Safe to repeat: a rigidbody has at most one host, and later calls return it.
    if (rb.host_) return rb.host_;
    auto h = std::make_unique<BodyHost>();
    h->object = &rb.gameObject();
    h->rb = &rb;
    Transform& t = h->object->transform;
    b2BodyDef def;
    def.type = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
    def.position = toB2(t.position().xy());
    def.angle = angleOf(t);
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.detection_ == CollisionDetectionMode2D::Continuous;
    // Velocities saved by rigidbodyDisabled return here, so a body that is switched off and on
    // keeps its motion.
    def.linearVelocity = toB2(rb.pendingVelocity_);
    def.angularVelocity = rb.pendingAngularVelocity_ * kDeg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(h.get());
    h->body = world_->CreateBody(&def);
    // The body was just created at this pose; noting the stamp keeps the next prepareStep from
    // teleporting it for nothing.
    h->stamp = t.worldChangeStamp();
    h->angle = def.angle;
    h->frozen = t.position().xy();
    h->depth = depthOf(t);
    rb.host_ = h.get();
    // Hosts live on the heap, so the raw pointers held by the rigidbody and by the body's user
    // data stay valid when hosts_ grows.
    hosts_.push_back(std::move(h));
    applyMass(*rb.host_);
    return rb.host_;
}

// Colliders without a rigidbody share one static body per object. A child object's colliders get a
// body of their own, so they can move without rebuilding the parent's.
BodyHost* PhysicsWorld::staticHostFor(GameObject& o) {
    if (auto it = staticHosts_.find(&o); it != staticHosts_.end()) return it->second;
    auto h = std::make_unique<BodyHost>();
    h->object = &o;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(o.transform.position().xy());
    def.angle = angleOf(o.transform);
    def.userData.pointer = reinterpret_cast<uintptr_t>(h.get());
    h->body = world_->CreateBody(&def);
    h->stamp = o.transform.worldChangeStamp();
    h->angle = def.angle;
    BodyHost* raw = h.get();
    staticHosts_[&o] = raw;
    hosts_.push_back(std::move(h));
    return raw;
}

void PhysicsWorld::destroyHost(BodyHost* h) {
    // Colliders still attached go back to waiting for a body.
    auto colliders = h->colliders;
    // This walks a copy, since detach edits h->colliders. For a rigidbody's host, detach leaves
    // the host alive even when its last collider goes, so h stays usable below.
    for (Collider2D* c : colliders) {
        detach(*c);
        if (c->isActiveAndEnabled() && !c->pending_) {
            c->pending_ = true;
            pending_.push_back(c);
        }
    }
    world_->DestroyBody(h->body);  // ends any contact left
    h->body = nullptr;
    if (h->rb) h->rb->host_ = nullptr;
    else staticHosts_.erase(h->object);
    // written_ keeps raw pointers from the last step, so h has to leave it before hosts_ frees it.
    std::erase_if(written_, [h](BodyHost* w) { return w == h; });
    std::erase_if(hosts_, [h](const std::unique_ptr<BodyHost>& p) { return p.get() == h; });
}

// Gives a dynamic body the mass its rigidbody asks for. ResetMassData first derives mass, centre
// and inertia from the fixtures' densities; then all is scaled to the wanted total, so densities
// only decide how the mass is spread.
void PhysicsWorld::applyMass(BodyHost& h) {
    if (!h.rb || !h.body || h.body->GetType() != b2_dynamicBody) return;
    h.body->ResetMassData();
    b2MassData md;
    h.body->GetMassData(&md);
    float wanted = std::max(h.rb->mass_, 1e-4f);
    if (md.mass > 0) {
        float k = wanted / md.mass;
        // Inertia about the centre scales with mass; SetMassData takes it about the origin.
        float centreInertia = md.I - md.mass * b2Dot(md.center, md.center);
        md.mass = wanted;
        // With mass 2, a centre 1 unit from the origin and I = 3, the inertia about the centre is
        // 1. A wanted mass of 6 makes k = 3 and I = 1 * 3 + 6 * 1 = 9.
        md.I = centreInertia * k + wanted * b2Dot(md.center, md.center);
    } else {
        // No fixture contributed mass, so there is no inertia to scale. The body still gets its
        // mass and moves, but with an inertia of 0 torque does not turn it.
        md.mass = wanted;
        md.I = 0;
    }
    if (h.rb->freezeRotation()) md.I = 0;
    h.body->SetMassData(&md);
}

void PhysicsWorld::rigidbodyEnabled(Rigidbody2D& rb) {
    BodyHost* h = hostFor(rb);
    // Colliders below that were attached elsewhere (static, or a parent's body) move over.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        // The nearest-body test leaves a collider alone when another active rigidbody sits between
        // it and this one. Colliders without a host need no move: flush finds their body when it
        // attaches them.
        if (c->host_ && c->host_ != h && nearestRigidbody(*c) == &rb) {
            detach(*c);
            c->pending_ = true;
            pending_.push_back(c);
        }
    }
    // Detaching may have queued exits; they go out once the whole move is recorded.
    drain();
}

// Saves both velocities for hostFor to restore, then drops the body. Its enabled colliders go back
// to pending_, and the next flush attaches them to a parent's body or a static one.
void PhysicsWorld::rigidbodyDisabled(Rigidbody2D& rb) {
    if (!rb.host_) return;
    rb.pendingVelocity_ = fromB2(rb.host_->body->GetLinearVelocity());
    rb.pendingAngularVelocity_ = rb.host_->body->GetAngularVelocity() * kRad2Deg;
    destroyHost(rb.host_);
    drain();
}

// Looks on the collider's own object first, then up through the ancestors. Rigidbodies that are
// disabled, inactive or being destroyed are passed over, so a parent's body can take the collider
// instead.
Rigidbody2D* PhysicsWorld::nearestRigidbody(Collider2D& c) {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (auto& comp : o.components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            if (rb && !rb->isDestroying() && rb->enabled() && o.activeInHierarchy()) return rb;
        }
    }
    return nullptr;
}

// --- colliders ---------------------------------------------------------------

void PhysicsWorld::colliderEnabled(Collider2D& c) {
    // Fixtures are built later, in flush, so a Rigidbody2D enabled just after this collider is
    // still found as its body.
    if (c.pending_ || c.host_) return;
    c.pending_ = true;
    pending_.push_back(&c);
}

void PhysicsWorld::colliderDisabled(Collider2D& c) {
    // The entry in pending_ may stay behind; flush skips it because this flag is cleared.
    c.pending_ = false;
    detach(c);
    drain();
}

// Ignored pairs outlast a disable and are dropped only here. A key packs two serials into its
// upper and lower half, so both halves are compared.
void PhysicsWorld::colliderDestroyed(Collider2D& c) {
    colliderDisabled(c);
    if (!ignore_.empty())
        std::erase_if(ignore_, [s = uint64_t(c.serial_)](uint64_t k) { return (k >> 32) == s || (k & 0xffffffffu) == s; });
}

void PhysicsWorld::flush() {
    if (pending_.empty()) return;
    // The list is moved out first, so a collider queued during the loop goes to the next flush
    // instead of changing the vector being walked.
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& r : list) {
        Collider2D* c = r.get();
        // Skips colliders that are gone or were disabled after queuing. A collider disabled and
        // enabled again can be listed twice; the first entry clears the flag, so the second does
        // nothing.
        if (!c || !c->pending_) continue;
        c->pending_ = false;
        if (c->host_ || !c->isActiveAndEnabled()) continue;
        attach(*c);
    }
}

void PhysicsWorld::attach(Collider2D& c) {
    Rigidbody2D* rb = nearestRigidbody(c);
    BodyHost* h = rb ? hostFor(*rb) : staticHostFor(c.gameObject());
    // createFixtures reads c.host_, so it must be set before that call.
    c.host_ = h;
    h->colliders.push_back(&c);
    // Layer and stamp are the baseline against which prepareStep detects later changes.
    c.layer_ = c.gameObject().layer;
    c.stamp_ = c.transform().worldChangeStamp();
    createFixtures(c);
    applyMass(*h);
}

void PhysicsWorld::detach(Collider2D& c) {
    BodyHost* h = c.host_;
    if (!h) return;
    // Must run while c.host_ is still set, because the fixtures are destroyed through its body.
    destroyFixtures(c);
    std::erase(h->colliders, &c);
    c.host_ = nullptr;
    // A static body exists only for its colliders and goes with the last one, so callers must not
    // use the host after this.
    if (!h->rb && h->colliders.empty()) {
        world_->DestroyBody(h->body);
        staticHosts_.erase(h->object);
        std::erase_if(written_, [h](BodyHost* w) { return w == h; });
        std::erase_if(hosts_, [h](const std::unique_ptr<BodyHost>& p) { return p.get() == h; });
    } else {
        applyMass(*h);
    }
}

// Maps the collider's local space into the body's, as an offset and two axis vectors. Box2D bodies
// have no scale, so scale and skew must go into the shapes through those vectors. With the body at
// (5, 0) unrotated and the collider at (7, 1) scaled by 2, this gives offset (2, 1) and axes (2,
// 0) and (0, 2).
Affine2 PhysicsWorld::placement(const Collider2D& c, const BodyHost& h) const {
    const Transform& ct = c.transform();
    const Transform& bt = h.object->transform;
    Vec2 o = ct.TransformPoint({0, 0, 0}).xy();
    Vec2 ex = ct.TransformPoint({1, 0, 0}).xy() - o;
    Vec2 ey = ct.TransformPoint({0, 1, 0}).xy() - o;
    Vec2 p = bt.position().xy();
    float a = angleOf(bt);
    return {rotate(o - p, -a), rotate(ex, -a), rotate(ey, -a)};
}

void PhysicsWorld::createFixtures(Collider2D& c) {
    std::vector<ShapePiece> pieces;
    Affine2 m = placement(c, *c.host_);
    c.buildPieces(m, pieces);
    b2FixtureDef def;
    def.friction = c.friction_;
    def.restitution = c.bounciness_;
    def.density = c.density_;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    bool hasLoop = false;
    for (const ShapePiece& p : pieces) {
        switch (p.kind) {
            case ShapePiece::Kind::Polygon: {
                // A mirrored scale reverses the winding of the points; hull puts them back
                // counter-clockwise and returns nothing for a flat piece.
                auto h = hull(p.points);
                if (h.size() < 3) break;
                if (h.size() > b2_maxPolygonVertices) h.resize(b2_maxPolygonVertices);
                std::vector<b2Vec2> v;
                for (Vec2 q : h) v.push_back(toB2(q));
                b2PolygonShape s;
                s.Set(v.data(), int32(v.size()));
                // CreateFixture clones the shape, so pointing at a local one is enough.
                def.shape = &s;
                c.fixtures_.push_back(c.host_->body->CreateFixture(&def));
                break;
            }
            case ShapePiece::Kind::Circle: {
                if (p.radius <= 0) break;
                b2CircleShape s;
                s.m_p = toB2(p.center);
                s.m_radius = p.radius;
                def.shape = &s;
                c.fixtures_.push_back(c.host_->body->CreateFixture(&def));
                break;
            }
            case ShapePiece::Kind::Loop: {
                auto v = cleanChain(p.points, true);
                if (v.size() < 3) break;
                b2ChainShape s;
                s.CreateLoop(v.data(), int32(v.size()));
                def.shape = &s;
                c.fixtures_.push_back(c.host_->body->CreateFixture(&def));
                hasLoop = true;
                break;
            }
            case ShapePiece::Kind::Edge: {
                auto v = cleanChain(p.points, false);
                // Each segment becomes its own fixture, so an open line of 4 points yields 3
                // fixtures from one piece.
                for (size_t i = 0; i + 1 < v.size(); ++i) {
                    b2EdgeShape s;
                    s.SetTwoSided(v[i], v[i + 1]);
                    def.shape = &s;
                    c.fixtures_.push_back(c.host_->body->CreateFixture(&def));
                }
                break;
            }
        }
    }
    // A chain is hollow to Box2D; overlap uses this list to test the inside of such colliders.
    if (hasLoop) loopColliders_.push_back(&c);
    // Having no pieces at all is not an error. Only pieces that were all rejected as degenerate
    // are reported.
    if (c.fixtures_.empty() && !pieces.empty())
        log::error("the " + std::string(c.type() ? c.type()->name : "collider") + " of \"" + c.gameObject().name +
                   "\" is too small or flat to collide");
}

void PhysicsWorld::destroyFixtures(Collider2D& c) {
    if (!c.host_) return;
    // Destroying a fixture calls EndContact, which queues exits; they are delivered when the
    // caller reaches drain.
    for (b2Fixture* f : c.fixtures_) c.host_->body->DestroyFixture(f);  // ends its contacts
    c.fixtures_.clear();
    std::erase(loopColliders_, &c);
}

// Replaces the fixtures but keeps the host, even a static one that is empty for a moment. Touching
// pairs end here and may begin again in the next step, so handlers see an exit and then an enter.
void PhysicsWorld::rebuildCollider(Collider2D& c) {
    if (!c.host_) return;
    BodyHost* h = c.host_;
    destroyFixtures(c);
    createFixtures(c);
    applyMass(*h);
    drain();
}

// Reshapes a collider after its transform changed. Polygons and circles are edited in place when
// pieces and fixtures match one to one; loops, edges and pieces that became degenerate go through
// rebuildCollider.
void PhysicsWorld::updateGeometry(Collider2D& c) {
    if (!c.host_) return;
    std::vector<ShapePiece> pieces;
    c.buildPieces(placement(c, *c.host_), pieces);
    // Same kinds of pieces: change the shapes in place, so contacts carry on.
    bool inPlace = pieces.size() == c.fixtures_.size();
    for (size_t i = 0; inPlace && i < pieces.size(); ++i) {
        b2Shape::Type t = c.fixtures_[i]->GetType();
        if (pieces[i].kind == ShapePiece::Kind::Polygon) inPlace = t == b2Shape::e_polygon && hull(pieces[i].points).size() >= 3;
        else if (pieces[i].kind == ShapePiece::Kind::Circle) inPlace = t == b2Shape::e_circle && pieces[i].radius > 0;
        else inPlace = false;
    }
    if (!inPlace) {
        rebuildCollider(c);
        return;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        b2Shape* s = c.fixtures_[i]->GetShape();
        if (pieces[i].kind == ShapePiece::Kind::Polygon) {
            auto h = hull(pieces[i].points);
            if (h.size() > b2_maxPolygonVertices) h.resize(b2_maxPolygonVertices);
            std::vector<b2Vec2> v;
            for (Vec2 q : h) v.push_back(toB2(q));
            static_cast<b2PolygonShape*>(s)->Set(v.data(), int32(v.size()));
        } else {
            auto* circle = static_cast<b2CircleShape*>(s);
            circle->m_p = toB2(pieces[i].center);
            circle->m_radius = pieces[i].radius;
        }
    }
    b2Body* b = c.host_->body;
    b->SetTransform(b->GetPosition(), b->GetAngle());  // refreshes the broad-phase boxes
    applyMass(*c.host_);
}

void PhysicsWorld::updateMaterial(Collider2D& c) {
    for (b2Fixture* f : c.fixtures_) {
        f->SetFriction(c.friction_);
        f->SetRestitution(c.bounciness_);
    }
    // Box2D mixes a contact's material when the contact begins: the contacts
    // already touching take the new values too.
    if (!c.host_ || !c.host_->body) return;
    for (b2ContactEdge* e = c.host_->body->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        // The body's contact list covers its other colliders too, so only contacts with one of
        // this collider's fixtures are reset.
        for (b2Fixture* f : c.fixtures_)
            if (k->GetFixtureA() == f || k->GetFixtureB() == f) {
                k->ResetFriction();
                k->ResetRestitution();
                break;
            }
    }
}

// --- stepping ------------------------------------------------------------------

void PhysicsWorld::teleport(BodyHost& h) {
    Transform& t = h.object->transform;
    Vec2 p = t.position().xy();
    float a = angleOf(t);
    h.body->SetTransform(toB2(p), a);
    if (h.body->GetType() != b2_staticBody) h.body->SetAwake(true);
    // What rests on it must notice it moved (a sleeping body would hang in the air).
    for (b2ContactEdge* ce = h.body->GetContactList(); ce; ce = ce->next)
        if (ce->other->GetType() != b2_staticBody) ce->other->SetAwake(true);
    // The new pose becomes the reference: writeBack measures rotation from this angle, and frozen
    // axes hold this position.
    h.angle = a;
    h.frozen = p;
    h.depth = depthOf(t);
}

// Brings Box2D up to date before the solver runs: waiting colliders are attached, moved bodies
// teleported, changed colliders reshaped or given a new body, and constraints and requested moves
// turned into velocities.
void PhysicsWorld::prepareStep(float dt) {
    suppress_ = false;  // a step runs in a live scene (even if the last load failed half way)
    flush();
    // No callbacks while walking the bodies: a handler could remove the one at hand.
    bool wasDraining = draining_;
    draining_ = true;
    // Detaching right away could free a static host and shift hosts_ under the loop, so colliders
    // that change body wait until it ends.
    std::vector<Ref<Collider2D>> rehome;
    for (size_t i = 0; i < hosts_.size(); ++i) {
        BodyHost& h = *hosts_[i];
        uint64_t s = h.object->transform.worldChangeStamp();
        if (s != h.stamp) {
            teleport(h);
            h.stamp = s;
        }
        for (size_t k = 0; k < h.colliders.size(); ++k) {
            Collider2D& c = *h.colliders[k];
            if (c.gameObject().layer != c.layer_) {
                c.layer_ = c.gameObject().layer;
                // Marks existing contacts, so that Box2D asks ShouldCollide again in the coming
                // step.
                for (b2Fixture* f : c.fixtures_) f->Refilter();
            }
            uint64_t cs = c.transform().worldChangeStamp();
            if (cs == c.stamp_) continue;
            c.stamp_ = cs;
            // A collider on the rigidbody's own object stays with that body, so the walk up the
            // ancestors is skipped for it.
            if ((!h.rb || &c.gameObject() != h.object) && nearestRigidbody(c) != h.rb) {
                rehome.push_back(&c);  // moved under another body, or away from this one
                continue;
            }
            updateGeometry(c);
        }
        if (h.rb && h.body->GetType() != b2_staticBody) {
            RigidbodyConstraints2D cons = h.rb->constraints_;
            b2Vec2 v = h.body->GetLinearVelocity();
            if (any(cons & RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
            if (any(cons & RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
            if (h.moving) {
                h.velocityBeforeMove = v;
                b2Vec2 p = h.body->GetPosition();
                // A requested move becomes the velocity that covers the distance in one step: from
                // x = 1 to 1.5 with dt = 0.02 is 25 units per second. Unlike a teleport, this lets
                // the body push what is in its way. finishStep restores the saved velocity.
                v = {(h.target.x - p.x) / dt, (h.target.y - p.y) / dt};
                h.body->SetAwake(true);
            }
            if (any(cons & RigidbodyConstraints2D::FreezePosition) || h.moving) h.body->SetLinearVelocity(v);
        }
    }
    for (auto& r : rehome) {
        Collider2D* c = r.get();
        if (!c || !c->host_) continue;
        detach(*c);
        if (c->isActiveAndEnabled() && !c->pending_) {
            c->pending_ = true;
            pending_.push_back(c);
        }
    }
    // Attaches the colliders detached above, so they take part in this step and not only in the
    // next.
    flush();
    draining_ = wasDraining;
    // Exits and other events held back during the walk go out now, before the solver starts.
    drain();
}

void PhysicsWorld::writeBack(BodyHost& h) {
    Transform& t = h.object->transform;
    b2Vec2 p = h.body->GetPosition();
    Vec3 old = t.position();
    // The depth z is kept, and an unchanged position is not written, which spares a needless
    // transform change.
    if (old.x != p.x || old.y != p.y) t.setPosition({p.x, p.y, old.z});
    float a = h.body->GetAngle();
    if (a != h.angle) {
        // Adds only the turn since the last sync, which keeps any tilt about the other axes. Going
        // from 0.5 to 0.6 radians turns the object by about 5.73 degrees.
        t.setRotation(Quat::Euler(0, 0, (a - h.angle) * kRad2Deg) * t.rotation());
        h.angle = a;
    }
}

void PhysicsWorld::finishStep(float /*dt*/) {
    // BeginContact stamped this step's new pairs with the old count plus one, which is the value
    // reached here; dispatchStay compares against it to send them no stay yet.
    ++stepCount_;
    written_.clear();
    for (auto& hp : hosts_) {
        BodyHost& h = *hp;
        if (!h.rb || h.body->GetType() == b2_staticBody) continue;
        if (h.moving) {
            h.moving = false;
            // The move's velocity was only a means to reach the target, so the body gets back the
            // one it had before.
            h.body->SetLinearVelocity(h.velocityBeforeMove);
        }
        RigidbodyConstraints2D cons = h.rb->constraints_;
        if (any(cons & RigidbodyConstraints2D::FreezePosition)) {
            b2Vec2 p = h.body->GetPosition(), v = h.body->GetLinearVelocity();
            bool fx = any(cons & RigidbodyConstraints2D::FreezePositionX);
            bool fy = any(cons & RigidbodyConstraints2D::FreezePositionY);
            // Contacts can push a body along a frozen axis during the solve, so that coordinate is
            // put back to the stored one. Free axes keep the solver's result and update the stored
            // position.
            b2Vec2 q(fx ? h.frozen.x : p.x, fy ? h.frozen.y : p.y);
            if (fx) v.x = 0;
            if (fy) v.y = 0;
            h.body->SetLinearVelocity(v);
            if (q.x != p.x || q.y != p.y) h.body->SetTransform(q, h.body->GetAngle());
            if (!fx) h.frozen.x = q.x;
            if (!fy) h.frozen.y = q.y;
        } else {
            b2Vec2 p = h.body->GetPosition();
            h.frozen = {p.x, p.y};
        }
        if (h.body->IsAwake()) written_.push_back(&h);
    }
    // Parents first, so a child's written pose is not moved again by its parent's.
    std::stable_sort(written_.begin(), written_.end(), [](BodyHost* a, BodyHost* b) { return a->depth < b->depth; });
    for (BodyHost* h : written_) writeBack(*h);
    // Stamps are read only after all poses are written, because writing a parent also moves its
    // children. Without this the next prepareStep would take the solver's own motion for a
    // teleport and reshape every collider.
    for (BodyHost* h : written_) {
        h->stamp = h->object->transform.worldChangeStamp();
        for (Collider2D* c : h->colliders) c->stamp_ = c->transform().worldChangeStamp();
    }
    // Enters and exits go out before the stays of the same step.
    drain();
    dispatchStay();
}

// dt must be above zero, since prepareStep divides by it for bodies with a requested move.
void PhysicsWorld::fixedStep(float dt) {
    prepareStep(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    finishStep(dt);
}

// --- contacts ------------------------------------------------------------------

uint64_t PhysicsWorld::key(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.serial_, y = b.serial_;
    if (x > y) std::swap(x, y);
    // The smaller serial goes into the upper half, so both orders of a pair share one key: 7 and 3
    // give 3 above and 7 below. This needs serials that fit in 32 bits.
    return (x << 32) | y;
}

// Stands in for Box2D's own category and mask filter. Box2D asks when two fixtures' boxes first
// meet and again after a Refilter.
bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return false;
    if (!Layers::collides(a->gameObject().layer, b->gameObject().layer)) return false;
    return ignore_.empty() || !ignore_.contains(key(*a, *b));
}

std::vector<ContactPoint2D> PhysicsWorld::manifoldPoints(b2Contact* contact, const Collider2D& a) const {
    std::vector<ContactPoint2D> out;
    b2Manifold* m = contact->GetManifold();
    if (m->pointCount == 0) return out;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B. The sign makes it point from collider `a`
    // to the other one, whichever fixture order the contact has.
    float sign = colliderOf(contact->GetFixtureA()) == &a ? 1.0f : -1.0f;
    for (int i = 0; i < m->pointCount; ++i) {
        ContactPoint2D p;
        p.point = fromB2(wm.points[i]);
        p.normal = fromB2(wm.normal) * sign;
        p.separation = wm.separations[i];
        // Box2D reports a new contact before solving it, so in an enter event this is still 0.
        p.normalImpulse = m->points[i].normalImpulse;
        out.push_back(p);
    }
    return out;
}

// Box2D reports contacts per fixture and chain edge, while handlers hear about collider pairs. The
// pair counts its contacts and only the first queues an enter: a box reaching a second edge of the
// same ground raises the count to 2 and sends nothing.
void PhysicsWorld::BeginContact(b2Contact* contact) {
    Collider2D* ca = colliderOf(contact->GetFixtureA());
    Collider2D* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    // The lower serial becomes side a, so the pair's sides do not depend on Box2D's fixture order.
    if (ca->serial_ > cb->serial_) std::swap(ca, cb);
    Pair& p = pairs_[key(*ca, *cb)];
    p.contacts.push_back(contact);
    if (p.count++ > 0) return;
    p.a = ca;
    p.b = cb;
    p.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    p.enteredStep = stepCount_ + 1;
    Event e{Event::Kind::Enter, p.trigger, ca, cb, ca->attachedRigidbody(), cb->attachedRigidbody(), {}};
    if (!p.trigger) e.pointsAB = manifoldPoints(contact, *ca);
    queue_.push_back(std::move(e));
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* ca = colliderOf(contact->GetFixtureA());
    Collider2D* cb = colliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    auto it = pairs_.find(key(*ca, *cb));
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    std::erase(p.contacts, contact);
    if (--p.count > 0) return;
    // Lets dispatchStay notice with one comparison that some pair ended while handlers ran.
    ++endCount_;
    Event e{Event::Kind::Exit, p.trigger, p.a, p.b, ca->attachedRigidbody(), cb->attachedRigidbody(), {}};
    // The bodies were read in fixture order, but the event's sides follow the pair, so they are
    // swapped when the two differ.
    if (p.a.get() != ca) std::swap(e.rbA, e.rbB);
    // p lives inside this entry, so the event is built before the entry is erased.
    pairs_.erase(it);
    queue_.push_back(std::move(e));
}

namespace {
// Calls `fn` on every component that hears about a contact of `self`: those of
// its object and of its rigid body's object. Handlers may add components (they
// are reached too); removal only happens at the end of the frame.
template <class Fn>
void forEachReceiver(Collider2D& self, Rigidbody2D* rb, Fn&& fn) {
    auto visit = [&](GameObject& o) {
        const auto& list = o.components();
        // An index stays usable when a handler adds a component and the list reallocates; an
        // iterator might not.
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].get();
            if (c->isActiveAndEnabled()) fn(*c);
        }
    };
    GameObject& o = self.gameObject();
    visit(o);
    // When the collider sits on the rigidbody's own object, its components are called once, not
    // twice.
    if (rb && &rb->gameObject() != &o) visit(rb->gameObject());
}

void fillCollision(Collision2D& col, Collider2D& self, Rigidbody2D* selfRb, Collider2D& other, Rigidbody2D* otherRb) {
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = otherRb;
    col.otherRigidbody = selfRb;
    col.gameObject = &other.gameObject();
    col.transform = &other.transform();
    // Velocities are read at delivery, so after a step they are the solved ones and not those at
    // impact. A collider without a rigidbody counts as standing still.
    Vec2 vo = otherRb ? otherRb->velocity() : Vec2{};
    Vec2 vs = selfRb ? selfRb->velocity() : Vec2{};
    col.relativeVelocity = vo - vs;
    for (auto& p : col.contacts) {
        p.collider = &other;
        p.otherCollider = &self;
    }
}
}  // namespace

// Tells both sides of a pair: `points` have normals from a towards b, which is
// how b sees them (from the other towards itself); a gets them turned round.
void PhysicsWorld::sendPair(Kind kind, bool trigger, const Ref<Collider2D>& ra, Rigidbody2D* rbA,
                            const Ref<Collider2D>& rb, Rigidbody2D* rbB, std::vector<ContactPoint2D> points) {
    for (int side = 0; side < 2; ++side) {
        Collider2D* self = side == 0 ? ra.get() : rb.get();
        Collider2D* other = side == 0 ? rb.get() : ra.get();
        // A handler on the first side may have destroyed a collider; the second side is then not
        // told.
        if (!self || !other) return;
        Rigidbody2D* selfRb = side == 0 ? rbA : rbB;
        Rigidbody2D* otherRb = side == 0 ? rbB : rbA;
        // Checked before each call, because one handler may destroy the other collider while more
        // receivers are waiting.
        Ref<Collider2D> otherRef = other;
        if (trigger) {
            forEachReceiver(*self, selfRb, [&](Component& c) {
                if (!otherRef) return;
                if (kind == Kind::Enter) c.OnTriggerEnter2D(*other);
                else if (kind == Kind::Stay) c.OnTriggerStay2D(*other);
                else c.OnTriggerExit2D(*other);
            });
            continue;
        }
        Collision2D col;
        // One vector serves both sides, moved in here and back out at the end of the pass. A
        // normal of (0, 1) from a to b is negated to (0, -1) for a, then negated again to (0, 1)
        // for b.
        col.contacts = std::move(points);
        for (auto& p : col.contacts) p.normal = -p.normal;  // a first; turned back for b
        fillCollision(col, *self, selfRb, *other, otherRb);
        forEachReceiver(*self, selfRb, [&](Component& c) {
            if (!otherRef) return;
            if (kind == Kind::Enter) c.OnCollisionEnter2D(col);
            else if (kind == Kind::Stay) c.OnCollisionStay2D(col);
            else c.OnCollisionExit2D(col);
        });
        points = std::move(col.contacts);
    }
}

void PhysicsWorld::deliver(Event& e) {
    Kind kind = e.kind == Event::Kind::Enter ? Kind::Enter : Kind::Exit;
    sendPair(kind, e.trigger, e.a, e.rbA.get(), e.b, e.rbB.get(), std::move(e.pointsAB));
}

void PhysicsWorld::drain() {
    if (suppress_) {
        queue_.clear();
        return;
    }
    // A handler that disables a collider gets here again. The nested call returns, and the outer
    // loop delivers the new event, since it reads the queue's size on each turn.
    if (draining_) return;
    draining_ = true;
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Moved out before delivery, because handlers may append to queue_ and reallocate it under
        // a reference.
        Event e = std::move(queue_[i]);
        deliver(e);
    }
    queue_.clear();
    draining_ = false;
}

void PhysicsWorld::dispatchStay() {
    if (suppress_ || pairs_.empty()) return;
    struct Stay {
        Ref<Collider2D> a, b;
        uint64_t key;
        bool trigger;
        std::vector<ContactPoint2D> points;
    };
    // Handlers can end contacts and so change pairs_, so everything needed is copied before the
    // first call.
    std::vector<Stay> list;
    list.reserve(pairs_.size());
    for (auto& [k, p] : pairs_) {
        if (p.enteredStep >= stepCount_ || !p.a || !p.b) continue;
        Stay s{p.a, p.b, k, p.trigger, {}};
        if (!p.trigger)
            for (b2Contact* c : p.contacts) {
                auto pts = manifoldPoints(c, *p.a.get());
                s.points.insert(s.points.end(), pts.begin(), pts.end());
            }
        list.push_back(std::move(s));
    }
    // Exits caused by stay handlers are held until all stays are sent.
    draining_ = true;
    uint64_t ends = endCount_;
    for (auto& s : list) {
        // A handler may have ended this contact (a disabled collider, a changed body).
        if (endCount_ != ends && !pairs_.contains(s.key)) continue;
        Collider2D* a = s.a.get();
        Collider2D* b = s.b.get();
        if (!a || !b) continue;
        sendPair(Kind::Stay, s.trigger, s.a, a->attachedRigidbody(), s.b, b->attachedRigidbody(), std::move(s.points));
    }
    draining_ = false;
    drain();  // exits caused by the handlers
}

// True for trigger overlaps as well as solid contacts, since pairs_ holds both.
bool PhysicsWorld::touching(const Collider2D& a, const Collider2D& b) const {
    return pairs_.contains(key(a, b));
}

bool PhysicsWorld::touchingLayers(const Collider2D& c, uint32_t mask) const {
    for (auto& [k, p] : pairs_) {
        Collider2D* a = p.a.get();
        Collider2D* b = p.b.get();
        if (!a || !b) continue;
        // Bit n of the mask stands for layer n: mask 8 shifted right by 3 leaves 1, so layer 3
        // matches.
        if (a == &c && (mask >> b->gameObject().layer & 1u)) return true;
        if (b == &c && (mask >> a->gameObject().layer & 1u)) return true;
    }
    return false;
}

void PhysicsWorld::setIgnore(Collider2D& a, Collider2D& b, bool ignore) {
    uint64_t k = key(a, b);
    if (ignore) ignore_.insert(k);
    else ignore_.erase(k);
    // Refilter makes Box2D ask ShouldCollide again for current contacts and look anew for pairs it
    // had rejected, so the change works both ways from the next step.
    for (b2Fixture* f : a.fixtures_) f->Refilter();
    for (b2Fixture* f : b.fixtures_) f->Refilter();
}

bool PhysicsWorld::ignored(const Collider2D& a, const Collider2D& b) const { return ignore_.contains(key(a, b)); }

void PhysicsWorld::refilterAll() {
    for (auto& h : hosts_)
        for (Collider2D* c : h->colliders)
            for (b2Fixture* f : c->fixtures_) f->Refilter();
}

// --- queries -------------------------------------------------------------------

bool PhysicsWorld::acceptQuery(const Collider2D& c, uint32_t mask) const {
    if (!(mask >> c.gameObject().layer & 1u)) return false;
    if (c.isTrigger() && !queriesHitTriggers) return false;
    return true;
}

bool PhysicsWorld::colliderContainsPoint(const Collider2D& c, Vec2 p) const {
    if (!c.host_) return false;
    b2Vec2 q = toB2(p);
    for (b2Fixture* f : c.fixtures_) {
        // Box2D's point test on a chain is false everywhere, so the inside of tile outlines is
        // left to containsLocal below.
        if (f->GetType() == b2Shape::e_chain) continue;
        if (f->TestPoint(q)) return true;
    }
    if (auto* tm = dynamic_cast<const TilemapCollider2D*>(&c)) {
        // Outlines are in the object's local space.
        return tm->containsLocal(c.transform().InverseTransformPoint({p.x, p.y, 0}).xy());
    }
    return false;
}

namespace {
struct RayCollector : b2RayCastCallback {
    PhysicsWorld* world;
    uint32_t mask;
    bool all;
    std::function<bool(const Collider2D&)> accept;
    struct Hit {
        b2Fixture* f;
        b2Vec2 p, n;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
        Collider2D* c = colliderOf(f);
        // Returning -1 makes Box2D pass over this fixture and carry on with the ray unchanged.
        if (!c || !accept(*c)) return -1;
        hits.push_back({f, p, n, fraction});
        // 1 keeps the ray at full length to gather every hit; the fraction would cut it off at
        // this one.
        return all ? 1.0f : fraction;
    }
};

// Each child of a shape (each edge of a chain) has its own broad-phase
// proxy; collecting the proxies keeps the child, so the narrow test runs only
// on the edges near the query instead of on every edge of a long ground chain.
struct ProxyCollector {
    const b2BroadPhase* broadPhase = nullptr;
    std::vector<const b2FixtureProxy*> proxies;
    bool QueryCallback(int32 proxyId) {
        proxies.push_back(static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId)));
        return true;
    }
};

RaycastHit2D makeHit(Collider2D* c, Vec2 point, Vec2 normal, float distance, float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = &c->transform();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = fraction;
    return h;
}
}  // namespace

// Lists each collider once, nearest first. Those containing the origin lead with distance 0,
// because a Box2D ray does not report a polygon or circle it starts inside.
std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 dir, float distance, uint32_t mask) {
    flush();
    std::vector<RaycastHit2D> out;
    Vec2 d = dir.normalized();
    // Written as a negation so that a NaN distance is rejected too.
    if (d.sqrMagnitude() == 0 || !(distance >= 0)) return out;
    // Box2D needs a finite end point, so an endless ray becomes 10000 units long, and fractions
    // are measured against that length.
    if (!std::isfinite(distance)) distance = 1e4f;
    std::vector<Collider2D*> inside;
    if (queriesStartInColliders) {
        b2CircleShape probe;
        probe.m_radius = 0;
        b2Transform xf;
        xf.Set(toB2(origin), 0);
        for (Collider2D* c : overlap(probe, xf, origin, mask, false))
            if (colliderContainsPoint(*c, origin)) inside.push_back(c);
        for (Collider2D* c : inside) out.push_back(makeHit(c, origin, -d, 0, 0));
    }
    RayCollector rc;
    rc.world = this;
    rc.mask = mask;
    rc.all = true;
    rc.accept = [&](const Collider2D& c) {
        // A collider already listed at the origin must not appear again through its far edge or
        // another fixture.
        return acceptQuery(c, mask) && std::find(inside.begin(), inside.end(), &c) == inside.end();
    };
    Vec2 end = origin + d * distance;
    if (distance > 0) world_->RayCast(&rc, toB2(origin), toB2(end));
    // Box2D reports hits in tree order, not by distance. Once sorted, the first hit of each
    // collider is its nearest, and the loop below drops the rest.
    std::stable_sort(rc.hits.begin(), rc.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    std::vector<Collider2D*> seen;
    for (auto& h : rc.hits) {
        Collider2D* c = colliderOf(h.f);
        if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
        seen.push_back(c);
        out.push_back(makeHit(c, fromB2(h.p), fromB2(h.n), h.fraction * distance, h.fraction));
    }
    return out;
}

// Shares raycastAll's rules, so a collider around the origin wins over anything further along the
// ray.
RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask) {
    auto all = raycastAll(origin, dir, distance, mask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

// The broad phase yields the proxies whose boxes meet the shape's box, and b2TestOverlap then
// checks the exact shape or chain edge. With firstOnly the search stops at the first match found,
// which need not be the nearest.
std::vector<Collider2D*> PhysicsWorld::overlap(const b2Shape& shape, const b2Transform& xf, Vec2 center, uint32_t mask,
                                               bool firstOnly) {
    flush();
    std::vector<Collider2D*> out;
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    ProxyCollector pc;
    pc.broadPhase = &world_->GetContactManager().m_broadPhase;
    pc.broadPhase->Query(&pc, box);
    auto add = [&](Collider2D* c) {
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    for (const b2FixtureProxy* proxy : pc.proxies) {
        b2Fixture* f = proxy->fixture;
        Collider2D* c = colliderOf(f);
        if (!c || !acceptQuery(*c, mask)) continue;
        if (std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (b2TestOverlap(&shape, 0, f->GetShape(), proxy->childIndex, xf, f->GetBody()->GetTransform())) add(c);
        if (firstOnly && !out.empty()) return out;
    }
    // Deep inside a tile area no outline edge is near: test the inside.
    for (Collider2D* c : loopColliders_) {
        if (!acceptQuery(*c, mask) || std::find(out.begin(), out.end(), c) != out.end()) continue;
        // When no outline edge meets the shape, it lies wholly inside or wholly outside the area,
        // so testing its centre is enough.
        if (colliderContainsPoint(*c, center)) add(c);
        if (firstOnly && !out.empty()) return out;
    }
    return out;
}

}  // namespace eng
