// Navigation costs on the shipped level: building its mesh (three islands with their crates,
// boats and shores, as the program builds it at every load), one path query across an island
// and one frame of three walking agents.
#include <benchmark/benchmark.h>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "ShippedLevel.h"

namespace {

using namespace engine;

constexpr float dt = 1.0f / 60.0f;
constexpr float ground = 2.0f;  // the islands' top

// The shipped level loaded, its first frame not yet run (nobody walks).
class Level : ShippedLevel {
public:
    Scene& GetScene() { return scene_; }
    NavMesh& Mesh() { return *scene_.FindSystem<NavMesh>(); }
};

void BM_BuildShippedLevel(benchmark::State& state) {
    Level level;
    NavMesh& mesh = level.Mesh();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Rebuild());
    state.SetLabel(mesh.Built() ? "built" : "NOT BUILT");
}
BENCHMARK(BM_BuildShippedLevel)->Unit(benchmark::kMillisecond);

void BM_PathAcrossAnIsland(benchmark::State& state) {
    Level level;
    const NavMesh& mesh = level.Mesh();
    NavMeshPath path;
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.CalculatePath({-13, ground, -8}, {13, ground, 8}, NavMesh::AllAreas, path));
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_PathAcrossAnIsland)->Unit(benchmark::kMicrosecond);

// The navigation part of a frame: the crowd steps and the nodes follow. Three agents cross the
// first island back and forth, round its crates and each other, for as long as it runs.
void BM_FrameOfThreeAgents(benchmark::State& state) {
    Level level;
    Scene& scene = level.GetScene();
    NavMesh& mesh = level.Mesh();
    const glm::vec3 ends[3][2] = {{{-12, ground, -7}, {12, ground, 7}},
                                  {{12, ground, -7}, {-12, ground, 7}},
                                  {{0, ground, -8}, {0, ground, 8}}};
    NavMeshAgent* agents[3];
    int leg[3] = {1, 1, 1};
    for (int i = 0; i < 3; ++i) {
        GameObject& o = scene.CreateObject("walker" + std::to_string(i));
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
