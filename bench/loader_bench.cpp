// Loading time against the length of a level file: an array of N small objects, and one
// object of N keys. Both should grow in step with N (Google Benchmark's BigO fit reports it).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/JsonFile.h"
#include "engine/data/SceneData.h"
#include "game/LevelTypes.h"

namespace {

std::string ManyObjects(int n) {
    std::string text = R"({ "objects": [)";
    for (int i = 0; i < n; ++i) text += (i ? "," : "") + std::string(R"({ "name": "o)") + std::to_string(i) + "\" }";
    return text + "] }";
}

std::string ManyKeys(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": 1";
    return text + "}";
}

void BM_LoadLevelOfManyObjects(benchmark::State& state) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const std::string text = ManyObjects(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::LoadSceneString(text, "level.json", types).Objects().size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadLevelOfManyObjects)->RangeMultiplier(4)->Range(10000, 640000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ParseObjectOfManyKeys(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text, "keys.json").size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseObjectOfManyKeys)->RangeMultiplier(4)->Range(10000, 640000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
