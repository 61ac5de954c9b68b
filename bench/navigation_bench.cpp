// Navigation costs on the level's layout: building the mesh of three islands, one path query
// and one frame of three walking agents.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace engine;

constexpr float dt = 1.0f / 60.0f;
constexpr float ground = 0.5f;

// Three 20×1×20 islands along z, 20 units of sea between them, as the level lays them out.
void BuildLevel(Scene& scene) {
    scene.CreateObject("surface").AddComponent<NavMeshSurface>();
    for (int i = 0; i < 3; ++i) {
        GameObject& island = scene.CreateObject("stage" + std::to_string(i));
        island.Node().SetPosition({0.0f, 0.0f, 40.0f * i});
        island.AddComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
        island.AddComponent<NavMeshWalkable>();
    }
}

void BM_BuildThreeIslands(benchmark::State& state) {
    Scene scene;
    scene.Load(BuildLevel);
    NavMesh& mesh = *scene.FindSystem<NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Rebuild());
    state.SetLabel(mesh.Built() ? "built" : "NOT BUILT");
}
BENCHMARK(BM_BuildThreeIslands)->Unit(benchmark::kMillisecond);

void BM_PathAcrossAnIsland(benchmark::State& state) {
    Scene scene;
    scene.Load(BuildLevel);
    const NavMesh& mesh = *scene.FindSystem<NavMesh>();
    NavMeshPath path;
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.CalculatePath({-9, ground, 31}, {9, ground, 49}, NavMesh::AllAreas, path));
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathAcrossAnIsland)->Unit(benchmark::kMicrosecond);

// The navigation part of a frame: the crowd steps and the three nodes follow. The agents
// cross the island back and forth, around each other, for as long as the benchmark runs.
void BM_FrameOfThreeAgents(benchmark::State& state) {
    Scene scene;
    scene.Load(BuildLevel);
    NavMesh& mesh = *scene.FindSystem<NavMesh>();
    const glm::vec3 ends[3][2] = {{{-8, ground, -8}, {8, ground, 8}},
                                  {{8, ground, -8}, {-8, ground, 8}},
                                  {{0, ground, -9}, {0, ground, 9}}};
    NavMeshAgent* agents[3];
    int leg[3] = {1, 1, 1};
    for (int i = 0; i < 3; ++i) {
        GameObject& o = scene.CreateObject("opponent" + std::to_string(i));
        o.Node().SetPosition(ends[i][0]);
        agents[i] = &o.AddComponent<NavMeshAgent>();
        agents[i]->SetDestination(ends[i][1]);
    }
    for (auto _ : state) {
        mesh.Update(dt);
        for (int i = 0; i < 3; ++i)
            if (agents[i]->RemainingDistance() < 0.5f) agents[i]->SetDestination(ends[i][leg[i] ^= 1]);
    }
}
BENCHMARK(BM_FrameOfThreeAgents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
