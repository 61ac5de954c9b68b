// The physics world's step against a bare Bullet world stepping the same bodies: 300 bricks
// dropped onto an island settle while 3 character capsules walk circles among them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float dt = 1.0f / 60.0f;
constexpr int bricks = 300;
constexpr int capsules = 3;
constexpr int steps = 600;  // ten seconds: the fall, the settling and the quiet after it
constexpr float brickSize = 0.5f;
constexpr float capsuleRadius = 0.5f, capsuleHeight = 2.0f, skin = 0.08f;

// Reads the index as decimal digits: units give x, tens z, hundreds the layer, so 300 bricks make
// three 10 by 10 layers. Brick 237 starts at (2.0, 2.6, -1.2). The 0.8 spacing leaves 0.3 between
// neighbours of size 0.5, so none overlap at the start.
glm::vec3 BrickStart(int i) {
    const int x = i % 10, z = (i / 10) % 10, layer = i / 100;
    return {(x - 4.5f) * 0.8f, 1.0f + layer * 0.8f, (z - 4.5f) * 0.8f};
}

// Where capsule k's feet are at a step: circles that cross the pile.
glm::vec3 Walk(int k, int step) {
    // 0.02 radians a step on a radius of 3 is about 0.06 units a step, and 600 steps make nearly
    // two laps. The k term sets the three walkers a third of a turn apart.
    const float angle = step * 0.02f + k * 2.0944f;
    return {3.0f * std::cos(angle) + (k - 1) * 0.5f, skin, 3.0f * std::sin(angle)};
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Totals in seconds over the whole run, not per step. The bare run fills in only step and asleep.
struct Timings {
    double step = 0.0, sync = 0.0, move = 0.0;
    int asleep = 0;
};

Timings RunOurWorld() {
    engine::Scene scene;
    engine::PhysicsWorld& world = scene.System<engine::PhysicsWorld>();
    engine::GameObject& island = scene.CreateObject("island");
    island.Node().SetPosition({0.0f, -1.0f, 0.0f});
    island.AddComponent<engine::BoxCollider>().size = {20.0f, 2.0f, 20.0f};
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < bricks; ++i) {
        engine::GameObject& brick = scene.CreateObject("brick");
        brick.Node().SetPosition(BrickStart(i));
        brick.AddComponent<engine::BoxCollider>().size = glm::vec3(brickSize);
        bodies.push_back(&brick.AddComponent<engine::Rigidbody>());
    }
    std::vector<engine::CharacterCapsule*> walkers;
    for (int k = 0; k < capsules; ++k) {
        engine::GameObject& walker = scene.CreateObject("walker");
        walker.Node().SetPosition(Walk(k, 0));
        auto& capsule = walker.AddComponent<engine::CharacterCapsule>();
        // Walk gives the feet, so the capsule's centre is raised by half its height above the
        // node.
        capsule.center = {0.0f, capsuleHeight * 0.5f, 0.0f};
        walkers.push_back(&capsule);
    }
    // Takes in the starting positions before the clock runs, so the first timed scan doesn't carry
    // the set-up.
    world.SyncTransforms();

    Timings t;
    for (int s = 0; s < steps; ++s) {
        Clock::time_point start = Clock::now();
        // Each move is the difference of two points on the circle, not the way back to it from
        // where the capsule stands: one held up by bricks stays off its circle.
        for (int k = 0; k < capsules; ++k)
            walkers[k]->Move(Walk(k, s + 1) - Walk(k, s) + glm::vec3(0.0f, -0.01f, 0.0f));
        t.move += Seconds(Clock::now() - start);
        // The scan for nodes moved by code, alone (the step runs it again, finding nothing new).
        start = Clock::now();
        world.SyncTransforms();
        t.sync += Seconds(Clock::now() - start);
        start = Clock::now();
        world.FixedStep(dt);
        t.step += Seconds(Clock::now() - start);
    }
    for (const engine::Rigidbody* body : bodies) t.asleep += body->IsSleeping();
    return t;
}

Timings RunBareBullet() {
    // The world keeps pointers to these four objects, so they are declared before it and outlive
    // it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));

    // Bullet takes half extents: this is the same 20 by 2 by 20 island, its top at y = 0.
    btBoxShape islandShape(btVector3(10.0f, 1.0f, 10.0f));
    btRigidBody island(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &islandShape));
    island.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -1.0f, 0.0f)));
    world.addRigidBody(&island);

    // Bodies hold raw pointers to their shapes; declared first, the shapes are destroyed last.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < bricks; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 1, 1) * brickSize * 0.5f));
        btVector3 inertia;
        // Without this the inertia would be zero, which Bullet takes as a body that can't rotate.
        shapes.back()->calculateLocalInertia(1.0f, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, shapes.back().get(), inertia)));
        const glm::vec3 p = BrickStart(i);
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addRigidBody(bodies.back().get());
    }
    // Bullet's capsule height leaves out the round caps: 2.0 - 2 * 0.5 = 1.0 between their
    // centres.
    btCapsuleShape capsuleShape(capsuleRadius, capsuleHeight - 2.0f * capsuleRadius);
    std::vector<std::unique_ptr<btCollisionObject>> walkers;
    // Indexes walkers, so the object must be pushed before its first placing.
    auto place = [&](int k, int s) {
        const glm::vec3 p = Walk(k, s);
        walkers[k]->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + capsuleHeight * 0.5f, p.z)));
    };
    for (int k = 0; k < capsules; ++k) {
        walkers.push_back(std::make_unique<btCollisionObject>());
        walkers.back()->setCollisionShape(&capsuleShape);
        walkers.back()->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        walkers.back()->setActivationState(DISABLE_DEACTIVATION);
        place(k, 0);
        world.addCollisionObject(walkers.back().get());
    }

    Timings t;
    for (int s = 0; s < steps; ++s) {
        // Placing stays outside the timed part, as Move is kept out of step in RunOurWorld.
        for (int k = 0; k < capsules; ++k) place(k, s + 1);
        const Clock::time_point start = Clock::now();
        // Zero substeps makes Bullet advance once by exactly dt, with no accumulator or
        // interpolation.
        world.stepSimulation(dt, 0);
        t.step += Seconds(Clock::now() - start);
    }
    for (const auto& body : bodies) t.asleep += !body->isActive();
    // Bodies and walkers are destroyed before the world, which would otherwise be left with
    // dangling pointers.
    for (const auto& walker : walkers) world.removeCollisionObject(walker.get());
    for (const auto& body : bodies) world.removeRigidBody(body.get());
    world.removeRigidBody(&island);
    return t;
}

void BM_StepAgainstBareBullet(benchmark::State& state) {
    Timings ours, bare;
    for (auto _ : state) {
        ours = RunOurWorld();
        bare = RunBareBullet();
        // The reported time is our steps alone; the bare run shows only in the counters.
        state.SetIterationTime(ours.step);
    }
    state.counters["ours_us/step"] = ours.step / steps * 1e6;
    state.counters["bare_us/step"] = bare.step / steps * 1e6;
    state.counters["ratio"] = ours.step / bare.step;
    state.counters["sync_us/step"] = ours.sync / steps * 1e6;
    state.counters["move_us/capsule"] = ours.move / (steps * capsules) * 1e6;
    state.counters["asleep_ours"] = ours.asleep;
    state.counters["asleep_bare"] = bare.asleep;
}
// Ours and bare are overwritten on each pass, so with more iterations the counters would describe
// just the last.
BENCHMARK(BM_StepAgainstBareBullet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
