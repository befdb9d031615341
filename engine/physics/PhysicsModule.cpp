/*
 * Connects 2D physics to an engine by registering its collider and rigid body components by name
 * and by creating the PhysicsWorld. The world is returned as a plain EngineSystem, so the caller
 * needs no Box2D or PhysicsWorld header.
 */
#include "engine/physics/PhysicsModule.hpp"

#include "engine/core/Registry.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace eng {

// Every component class of this folder, under the name designer data uses.
void addPhysicsComponents(ComponentRegistry& components) {
    components.add<BoxCollider2D>("BoxCollider2D");
    components.add<CircleCollider2D>("CircleCollider2D");
    components.add<EdgeCollider2D>("EdgeCollider2D");
    components.add<PolygonCollider2D>("PolygonCollider2D");
    components.add<Rigidbody2D>("Rigidbody2D");
    components.add<TilemapCollider2D>("TilemapCollider2D");
}

std::unique_ptr<EngineSystem> createPhysicsSystem(Engine& engine) { return std::make_unique<PhysicsWorld>(engine); }

}  // namespace eng
