// The engine core's per-frame costs, and proof that a steady frame allocates nothing.
#include <benchmark/benchmark.h>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "HeapCounter.h"

namespace {

constexpr float dt = 1.0f / 60.0f;

// A component with a counted per-frame update and two endless routines. Each loop suspends at its
// co_await, so a started routine stays live for the whole run.
struct Ticker : engine::Component {
    uint64_t ticks = 0;
    void OnUpdate() override { ++ticks; }
    // With dt at 1/60 s this one wakes about once in 60 frames and waits through the rest.
    engine::Routine EverySecond() {
        for (;;) co_await engine::WaitSeconds{1.0f};
    }
    engine::Routine EveryFrame() {
        for (;;) co_await engine::NextFrame{};
    }
};

// Counts allocations over `frames` steady frames and reports them per frame.
void ReportAllocations(benchmark::State& state, engine::Scene& scene) {
    uint64_t before = heapAllocations.load();
    // These 100 frames run after the timed loop, so they add nothing to the reported time. 50
    // allocations in them would read as 0.5 per frame.
    for (int i = 0; i < 100; ++i) scene.Frame(dt);
    state.counters["allocs/frame"] = static_cast<double>(heapAllocations.load() - before) / 100.0;
}

void BM_LiveRoutines(benchmark::State& state) {
    engine::Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Ticker>();
    // Odd indices wake every frame and even ones wait: 10000 gives 5000 of each.
    for (int i = 0; i < state.range(0); ++i)
        host.StartRoutine(i % 2 ? host.EveryFrame() : host.EverySecond());
    // Run untimed, so what the first frame does stays out of the figures.
    scene.Frame(dt);
    for (auto _ : state) scene.Frame(dt);
    ReportAllocations(state, scene);
}
BENCHMARK(BM_LiveRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ComponentUpdates(benchmark::State& state) {
    engine::Scene scene;
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("o").AddComponent<Ticker>();
    scene.Frame(dt);
    for (auto _ : state) scene.Frame(dt);
    ReportAllocations(state, scene);
}
BENCHMARK(BM_ComponentUpdates)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> event;
    int sum = 0;
    for (int i = 0; i < 10; ++i) event.Add([&sum](int v) { sum += v; });
    for (auto _ : state) {
        uint64_t before = heapAllocations.load();
        // One iteration is 100000 raises to ten handlers, so a reported 1 ms means 10 ns per
        // raise.
        for (int i = 0; i < 100000; ++i) event.Raise(i);
        state.counters["allocs/raise"] = static_cast<double>(heapAllocations.load() - before) / 100000.0;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventRaise)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
