// The frame of every level of the set, as `bricktide --headless --autopilot` plays it: for level
// N (the argument), seeds 1 to 3 each play a match of at most 90 s from the start tap, the
// autopilot on the stick against the level's opponents, and every frame of it is timed (the
// load and first frame before the tap are not). Levels of one shape should cost alike whatever
// their islands are made of. Counters:
//   frame_us       a whole frame, over all the matches' frames, in the thread's CPU time (so the
//                  load of other programs on the machine counts as little as it can)
//   crowd_us       the navigation crowd's update (Detour's steering of the opponents) per frame
//   allocs/frame   heap allocations per frame, counted at malloc
//   frames         the frames timed (fewer than 3 x 5,400 when matches end)
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "game/LevelSet.h"
#include "game/LevelTypes.h"
#include "game/autopilot/Autopilot.h"
#include "game/match/GameLoopManager.h"
#include "HeapCounter.h"
#include "ShippedLevel.h"

namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr int matchFrames = 90 * 60;
constexpr uint32_t seeds = 3;

std::string LevelFile(int number) {
    static const engine::ComponentTypes types = [] {
        engine::ComponentTypes t;
        RegisterLevelTypes(t);
        return t;
    }();
    static const LevelSet set = LevelSet::FromFolder(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels", types);
    return set.FileFor(number).filename().string();
}

class Match : ShippedLevel {
public:
    Match(const std::string& file, uint32_t seed) : ShippedLevel(file.c_str(), seed) {
        Frame();
        TapToStart();
        scene_.FindComponent<GameLoopManager>()->OnGameEnd.Add([this](bool) { ended_ = true; });
    }
    void Frame() {
        input_.BeginFrame();
        autopilot_.Steer(scene_, input_);
        scene_.Frame(dt);
    }
    bool Ended() const { return ended_; }
    engine::NavMesh& Navigation() { return scene_.System<engine::NavMesh>(); }

private:
    Autopilot autopilot_;
    bool ended_ = false;
};

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_LevelMatchFrame(benchmark::State& state) {
    const std::string file = LevelFile(static_cast<int>(state.range(0)));
    double seconds = 0.0, crowdSeconds = 0.0;
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        for (uint32_t seed = 1; seed <= seeds; ++seed) {
            state.PauseTiming();
            auto match = std::make_unique<Match>(file, seed);
            match->Navigation().MeasureCrowd(true);
            state.ResumeTiming();
            const uint64_t allocationsBefore = heapAllocations.load();
            const double start = ThreadSeconds();
            int played = 0;
            for (; played < matchFrames && !match->Ended(); ++played) match->Frame();
            seconds += ThreadSeconds() - start;
            allocations += heapAllocations.load() - allocationsBefore;
            frames += static_cast<uint64_t>(played);
            crowdSeconds += match->Navigation().MeasuredCrowdSeconds();
            state.PauseTiming();
            match.reset();
            state.ResumeTiming();
        }
    }
    const double n = static_cast<double>(frames);
    state.counters["frame_us"] = seconds / n * 1e6;
    state.counters["crowd_us"] = crowdSeconds / n * 1e6;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["frames"] = n / static_cast<double>(state.iterations());
    state.SetLabel(file);
}
BENCHMARK(BM_LevelMatchFrame)->DenseRange(1, 14)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
