// A frame of a level raced against the route-following opponents (route-opponents.json) next
// to the same frame against the standard ones (level.json): both levels raced by the autopilot,
// frames taken in turn, each match started again when it ends. Counters: the mean frame of each
// in microseconds and their ratio; heap allocations per frame on each; and, on the route level,
// the allocations of steady frames: frames in which no route opponent took up or finished a plan
// and no frame routine of the scene started or ended (the walks, collections and waits running on).
//
// The second benchmark tells the route opponents' own allocations from the rest of the frame:
// the route level with the match stopped, no crates shown and the player standing, once with the
// two route opponents walking their random routes and once with them stopped; the counters give
// the allocations per steady frame of each and their difference.
//
// The game's log lines go to stderr, as in the program (a capture would allocate for them):
// run it as `route_opponent_bench 2>/dev/null`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <vector>

#include "HeapCounter.h"
#include "ShippedLevel.h"
#include "game/ai/EnemyController.h"
#include "game/bricks/CrateManager.h"
#include "game/characters/CharacterBase.h"
#include "game/autopilot/Autopilot.h"
#include "game/match/GameLoopManager.h"

namespace {

constexpr float dt = 1.0f / 60.0f;

class Race : ShippedLevel {
public:
    explicit Race(const char* file) : ShippedLevel(file) { Begin(); }

    // One frame, the next match first when the last has ended; returns the heap allocations.
    uint64_t Frame() {
        if (ended_) {
            scene_.Reload();
            Begin();
        }
        const uint64_t before = heapAllocations.load();
        Step();
        return heapAllocations.load() - before;
    }
    // The route opponents' plans, and the scene's routines, as they stand.
    std::vector<bool> Plans() const {
        std::vector<bool> busy;
        for (const EnemyController* c : scene_.FindComponents<EnemyController>()) busy.push_back(c->IsBusy());
        return busy;
    }
    size_t Routines() { return scene_.Routines().Count(); }

    // Stops the match and its crates; the route opponents walk on alone, or stand too.
    void OnlyRouteOpponents(bool walking) {
        GameLoopManager& loop = *scene_.FindComponent<GameLoopManager>();
        loop.EndGame();
        auto& crates = *scene_.FindComponent<CrateManager>();
        for (int stage = 0; stage < static_cast<int>(loop.stages.size()); ++stage)
            while (!crates.ActiveCrates(stage).empty())
                crates.RemoveActiveCrate(stage, *crates.ActiveCrates(stage).front());
        if (walking)
            for (size_t i = 1; i < loop._characters.size(); ++i) loop._characters[i]->EnableCharacter();
        steering_ = false;
    }

private:
    void Begin() {
        ended_ = false;
        autopilot_.emplace();
        Step();
        TapToStart();
        scene_.FindComponent<GameLoopManager>()->OnGameEnd.Add([this](bool) { ended_ = true; });
    }
    void Step() {
        input_.BeginFrame();
        if (steering_) autopilot_->Steer(scene_, input_);
        scene_.Frame(dt);
    }

    std::optional<Autopilot> autopilot_;
    bool ended_ = false;
    bool steering_ = true;
};

void BM_RouteOpponentsFrameOverStandard(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Race route("route-opponents.json");
    Race standard("level.json");
    Clock::duration routeTime{}, standardTime{};
    uint64_t routeAllocations = 0, standardAllocations = 0;
    uint64_t steadyFrames = 0, steadyAllocations = 0;
    for (auto _ : state) {
        const std::vector<bool> plans = route.Plans();
        const size_t routines = route.Routines();
        const auto t0 = Clock::now();
        const uint64_t a = route.Frame();
        const auto t1 = Clock::now();
        const uint64_t b = standard.Frame();
        const auto t2 = Clock::now();
        routeTime += t1 - t0;
        standardTime += t2 - t1;
        routeAllocations += a;
        standardAllocations += b;
        if (route.Plans() == plans && route.Routines() == routines) {
            ++steadyFrames;
            steadyAllocations += a;
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double routeUs = std::chrono::duration<double, std::micro>(routeTime).count() / n;
    const double standardUs = std::chrono::duration<double, std::micro>(standardTime).count() / n;
    state.counters["route_frame_us"] = routeUs;
    state.counters["standard_frame_us"] = standardUs;
    state.counters["route_over_standard"] = routeUs / standardUs;
    state.counters["route_allocs_per_frame"] = static_cast<double>(routeAllocations) / n;
    state.counters["standard_allocs_per_frame"] = static_cast<double>(standardAllocations) / n;
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["steady_allocs_per_frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
}
BENCHMARK(BM_RouteOpponentsFrameOverStandard)->Iterations(60 * 60 * 5)->Unit(benchmark::kMicrosecond);

void BM_RouteOpponentsOwnAllocations(benchmark::State& state) {
    Race walking("route-opponents.json");
    Race standing("route-opponents.json");
    walking.OnlyRouteOpponents(true);
    standing.OnlyRouteOpponents(false);
    for (int i = 0; i < 120; ++i) {  // everything settles: bricks home, effects done
        walking.Frame();
        standing.Frame();
    }
    uint64_t frames[2] = {0, 0}, allocations[2] = {0, 0};
    for (auto _ : state) {
        Race* races[2] = {&walking, &standing};
        for (int k = 0; k < 2; ++k) {
            const std::vector<bool> plans = races[k]->Plans();
            const size_t routines = races[k]->Routines();
            const uint64_t a = races[k]->Frame();
            if (races[k]->Plans() == plans && races[k]->Routines() == routines) {
                ++frames[k];
                allocations[k] += a;
            }
        }
    }
    auto perFrame = [&](int k) { return frames[k] ? static_cast<double>(allocations[k]) / frames[k] : 0.0; };
    state.counters["walking_steady_frames"] = static_cast<double>(frames[0]);
    state.counters["walking_allocs_per_steady_frame"] = perFrame(0);
    state.counters["standing_allocs_per_steady_frame"] = perFrame(1);
    state.counters["route_opponents_allocs_per_frame"] = perFrame(0) - perFrame(1);
}
BENCHMARK(BM_RouteOpponentsOwnAllocations)->Iterations(60 * 60 * 2);

}  // namespace

BENCHMARK_MAIN();
