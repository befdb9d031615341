// One physics step of a level-sized world — a merged tile floor, 150 static
// blocks, 100 trigger pickups and 50 patrolling bodies (about 300 bodies) —
// through our physics (transform sync, contact bookkeeping, callbacks to
// components) against the raw b2World::Step of the same world.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Tamberlo.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Layers.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace {

using namespace eng;

// Sits on each walker so that contacts have a component to call; the cost of those callbacks is
// part of what the engine's step is measured for.
struct Counter : Component {
    int events = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++events; }
    void OnTriggerExit2D(Collider2D&) override { ++events; }
    void OnCollisionEnter2D(const Collision2D&) override { ++events; }
    void OnCollisionStay2D(const Collision2D&) override { ++events; }
    void OnCollisionExit2D(const Collision2D&) override { ++events; }
};

// The world both benchmarks run, built afresh for each so that they start from the same state. The
// engine owns everything; walkers and physics are borrowed pointers that are good only while it
// lives.
struct Level {
    std::unique_ptr<Engine> engine;
    std::vector<Rigidbody2D*> walkers;
    PhysicsWorld* physics = nullptr;

    Level() {
        EngineOptions o;
        o.headless = true;
        engine = std::make_unique<Engine>(app::definition(), o);
        Scene& s = engine->scene();
        // A floor of 200 tiles with a step every 20.
        std::vector<std::vector<Vec2>> cells;
        // Tiles 0 to 19 have their top at 0 and are two cells deep, tiles 20 to 39 have it at 1
        // and are three deep, and so on in turn: 500 cells in all. Corners run counter-clockwise
        // from the lower left.
        for (int i = 0; i < 200; ++i) {
            float top = float((i / 20) % 2);
            for (float y = -2; y < top; y += 1)
                cells.push_back({{float(i), y}, {float(i + 1), y}, {float(i + 1), y + 1}, {float(i), y + 1}});
        }
        GameObject* floor = s.CreateObject("Floor");
        floor->layer = Layers::NameToLayer("Ground");
        floor->AddComponent<TilemapCollider2D>()->setCells(cells);
        // The blocks hang at heights 6, 8 and 10 in turn, above the walkers, which start at 3.
        for (int i = 0; i < 150; ++i) {  // floating blocks
            GameObject* b = s.CreateObject("Block");
            b->transform.setPosition({float(i) * 1.3f, 6.0f + float(i % 3) * 2});
            b->AddComponent<BoxCollider2D>();
        }
        // Pickups reach from height 2.2 to 2.8. A walker 1.6 tall standing on the raised floor
        // spans 1 to 2.6 and can touch them; on the low floor it ends at 1.6 and passes beneath.
        for (int i = 0; i < 100; ++i) {  // pickups along the floor
            GameObject* c = s.CreateObject("Coin");
            c->layer = Layers::NameToLayer("Collectables");
            c->transform.setPosition({float(i) * 2 + 0.5f, 2.5f});
            auto* col = c->AddComponent<CircleCollider2D>();
            col->setRadius(0.3f);
            col->setIsTrigger(true);
        }
        for (int i = 0; i < 50; ++i) {  // walkers
            GameObject* w = s.CreateObject("Walker");
            w->layer = Layers::NameToLayer("Player");
            w->transform.setPosition({float(i) * 4 + 1, 3});
            w->AddComponent<BoxCollider2D>()->setSize({0.8f, 1.6f});
            auto* rb = w->AddComponent<Rigidbody2D>();
            rb->setFreezeRotation(true);
            w->AddComponent<Counter>();
            walkers.push_back(rb);
        }
        physics = engine->system<PhysicsWorld>();
        // One simulated second, so that the walkers' first drop from height 3 is not part of the
        // timing. Physics is stepped directly, which keeps rendering and the other systems out of
        // the figures.
        for (int i = 0; i < 50; ++i) physics->fixedStep(0.02f);  // settle
    }

    // What the walkers' FixedUpdate would do: patrol, turning every two seconds.
    float speed(int step, size_t i) const { return ((step / 100 + int(i)) % 2 ? 3.0f : -3.0f); }
};

void BM_PhysicsStep_Ours(benchmark::State& state) {
    Level level;
    int step = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < level.walkers.size(); ++i) {
            Rigidbody2D* rb = level.walkers[i];
            // Only the sideways speed is replaced; keeping the vertical one leaves gravity and the
            // floor's steps to the solver.
            rb->setVelocity({level.speed(step, i), rb->velocity().y});
        }
        level.physics->fixedStep(0.02f);
        ++step;
    }
    state.counters["bodies"] = double(level.physics->bodyCount());
}

void BM_PhysicsStep_RawBox2D(benchmark::State& state) {
    Level level;
    b2World& world = level.physics->world();
    // Taken off after the level has settled, so the engine's contact handling is no longer called
    // from the timed steps.
    world.SetContactListener(nullptr);  // nothing but the solver
    std::vector<b2Body*> bodies;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) bodies.push_back(b);
    // Box2D lists the newest body first. Unreversed, walker 0 would be index 49 and start with 3
    // instead of -3, so the two benchmarks would not drive the walkers alike.
    std::reverse(bodies.begin(), bodies.end());  // creation order
    int step = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            b2Vec2 v = bodies[i]->GetLinearVelocity();
            bodies[i]->SetLinearVelocity({level.speed(step, i), v.y});
            // A sleeping body is left out of the solver, which would make the raw step look
            // cheaper.
            bodies[i]->SetAwake(true);
        }
        // 8 velocity and 3 position iterations. The step length has to match the one given to
        // fixedStep for the times to be comparable.
        world.Step(0.02f, 8, 3);
        ++step;
    }
    // Reported by both benchmarks, so a difference in world size shows up beside the times.
    state.counters["bodies"] = double(world.GetBodyCount());
}

}  // namespace

BENCHMARK(BM_PhysicsStep_RawBox2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
