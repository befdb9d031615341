#pragma once
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics2D.hpp"

namespace eng {

// One Box2D body and what it stands for: a Rigidbody2D, or the implicit static
// body of an object whose colliders have no rigid body above them.
struct BodyHost {
    b2Body* body = nullptr;
    GameObject* object = nullptr;
    Rigidbody2D* rb = nullptr;
    std::vector<Collider2D*> colliders;
    uint64_t stamp = 0;   // the object's world change stamp when last in step with the body
    float angle = 0;      // body angle (radians) at that time
    Vec2 frozen{};        // the position held by FreezePositionX/Y
    bool moving = false;  // MovePosition target pending
    Vec2 target{};
    b2Vec2 velocityBeforeMove{};
    int depth = 0;
};

// The physics of one engine: a b2World stepped at the fixed step, synced with
// transforms, with contact callbacks routed to components after each step.
class PhysicsWorld final : public EngineSystem, b2ContactListener, b2ContactFilter {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    static PhysicsWorld* of(Engine& engine) { return engine.system<PhysicsWorld>(); }

    // Whether queries report trigger colliders.
    bool queriesHitTriggers = true;
    // Whether a ray starting inside a collider hits it at its origin; such a
    // hit has distance 0 and the normal opposite to the ray.
    bool queriesStartInColliders = true;

    b2World& world() { return *world_; }
    Engine& engine() { return engine_; }

    void fixedStep(float dt) override;
    void sceneUnloaded() override;
    void sceneStarting(const nlohmann::json& settings) override;

    // The phases of fixedStep, separately for benchmarks.
    void prepareStep(float dt);
    void finishStep(float dt);

    // Colliders and bodies.
    void colliderEnabled(Collider2D& c);
    void colliderDisabled(Collider2D& c);
    void colliderDestroyed(Collider2D& c);
    void rebuildCollider(Collider2D& c);
    void updateGeometry(Collider2D& c);
    void updateMaterial(Collider2D& c);
    void rigidbodyEnabled(Rigidbody2D& rb);
    void rigidbodyDisabled(Rigidbody2D& rb);
    void applyMass(BodyHost& h);
    void flush();  // attaches colliders enabled since the last step
    void deliverEvents() { drain(); }  // contact changes made outside a step (body type, ...)

    // Contacts.
    bool touching(const Collider2D& a, const Collider2D& b) const;
    bool touchingLayers(const Collider2D& c, uint32_t mask) const;
    void setIgnore(Collider2D& a, Collider2D& b, bool ignore);
    bool ignored(const Collider2D& a, const Collider2D& b) const;
    void refilterAll();

    // Queries.
    RaycastHit2D raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask);
    std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 dir, float distance, uint32_t mask);
    std::vector<Collider2D*> overlap(const b2Shape& shape, const b2Transform& xf, Vec2 center, uint32_t mask,
                                     bool firstOnly);
    bool colliderContainsPoint(const Collider2D& c, Vec2 p) const;

    size_t bodyCount() const { return hosts_.size(); }

private:
    struct Pair {
        Ref<Collider2D> a, b;  // a has the smaller serial
        int count = 0;
        bool trigger = false;
        uint64_t enteredStep = 0;
        std::vector<b2Contact*> contacts;
    };
    struct Event {
        enum class Kind { Enter, Exit } kind;
        bool trigger;
        Ref<Collider2D> a, b;
        Ref<Rigidbody2D> rbA, rbB;  // as attached when it happened (a removed collider has none left)
        std::vector<ContactPoint2D> pointsAB;  // normals from a towards b
    };

    // b2ContactListener / b2ContactFilter
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    BodyHost* hostFor(Rigidbody2D& rb);
    BodyHost* staticHostFor(GameObject& o);
    void destroyHost(BodyHost* h);
    Rigidbody2D* nearestRigidbody(Collider2D& c);
    void attach(Collider2D& c);
    void detach(Collider2D& c);
    void createFixtures(Collider2D& c);
    void destroyFixtures(Collider2D& c);
    Affine2 placement(const Collider2D& c, const BodyHost& h) const;
    void teleport(BodyHost& h);
    void writeBack(BodyHost& h);
    void drain();
    enum class Kind { Enter, Stay, Exit };
    void deliver(Event& e);
    void sendPair(Kind kind, bool trigger, const Ref<Collider2D>& a, Rigidbody2D* rbA, const Ref<Collider2D>& b,
                  Rigidbody2D* rbB, std::vector<ContactPoint2D> pointsAB);
    void dispatchStay();
    std::vector<ContactPoint2D> manifoldPoints(b2Contact* c, const Collider2D& a) const;
    static uint64_t key(const Collider2D& a, const Collider2D& b);
    bool acceptQuery(const Collider2D& c, uint32_t mask) const;

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<BodyHost>> hosts_;
    std::unordered_map<GameObject*, BodyHost*> staticHosts_;
    std::vector<Ref<Collider2D>> pending_;
    std::vector<Collider2D*> loopColliders_;  // colliders with outlines, for inside tests
    std::map<uint64_t, Pair> pairs_;
    std::unordered_set<uint64_t> ignore_;
    std::vector<Event> queue_;
    std::vector<BodyHost*> written_;
    uint64_t stepCount_ = 0;
    uint64_t endCount_ = 0;  // contacts ended so far
    bool draining_ = false;
    bool suppress_ = false;  // between the unload of a scene and the start of the next
};

}  // namespace eng
