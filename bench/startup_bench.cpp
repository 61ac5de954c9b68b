// Start-up of a headless run: parse and check the shipped level, open the services, build the
// scene and run its first frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "game/LevelTypes.h"

namespace {

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto level = std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json";
    for (auto _ : state) {
        engine::ComponentTypes types;
        RegisterLevelTypes(types);
        engine::SceneData data = engine::LoadSceneFile(level, types);
        engine::Services services{engine::Database::InMemory()};
        engine::Input input;
        engine::Scene scene(data.Settings());
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(data.Builder());
        scene.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.ObjectCount());
    }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
