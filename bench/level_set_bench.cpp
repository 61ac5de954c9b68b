// The level set: building each level's navigation mesh (on its islands, props and hazards), and
// loading each level's scene to its first frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/services/Services.h"
#include "game/LevelSet.h"
#include "game/LevelTypes.h"

namespace {

// Built on the first call and shared by both benchmarks, which call it before their timed loops.
// The types come first because the set is made from them.
const LevelSet& Set() {
    static const engine::ComponentTypes types = LevelTypes();
    static const LevelSet set = LevelSet::FromFolder(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels", types);
    return set;
}

void BM_NavMeshBuild(benchmark::State& state) {
    const engine::SceneData& level = Set().ForLevel(static_cast<int>(state.range(0)));
    // Declared before the scene that is handed its address, so it is destroyed after it.
    engine::Services services(engine::Database::InMemory());
    engine::Scene scene(level.Settings());
    scene.Provide(&services);
    scene.Load(level.Builder());
    // Relies on the load having put a NavMesh in the scene; no frame has run yet.
    engine::NavMesh& mesh = *scene.FindSystem<engine::NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Rebuild());
    // A level whose mesh fails still gets a time, so the label tells the two apart.
    state.SetLabel(mesh.Built() ? "built" : "NOT BUILT");
}
BENCHMARK(BM_NavMeshBuild)->DenseRange(1, 14)->Unit(benchmark::kMillisecond);

void BM_LoadToFirstFrame(benchmark::State& state) {
    const engine::SceneData& level = Set().ForLevel(static_cast<int>(state.range(0)));
    engine::Services services(engine::Database::InMemory());
    for (auto _ : state) {
        // A new scene each iteration: the time covers its construction, load, first frame and
        // destruction, while the services carry over.
        engine::Scene scene(level.Settings());
        scene.Provide(&services);
        scene.Load(level.Builder());
        scene.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_LoadToFirstFrame)->DenseRange(1, 14)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
