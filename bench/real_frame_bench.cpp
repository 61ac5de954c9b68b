// The real frame: the shipped level as `bricktide --headless --autopilot` plays it, the autopilot
// on the stick against both opponents, crates opening, bombs going off, bricks flying and boats
// filling. Each iteration plays a fresh match to a few hundred frames after the start untimed,
// then times the frames that follow. Counters:
//   frame_us        a whole frame (the autopilot's look at the scene included)
//   physics_us      the physics step inside those frames (its listeners left out)
//   frame_over_physics, rest_over_physics   the whole frame, and the rest of it, per unit of physics
//   allocs/frame    heap allocations per timed frame, counted at malloc
//   x_real_time     game seconds per wall second, at that frame cost
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "engine/physics/PhysicsWorld.h"
#include "game/autopilot/Autopilot.h"
#include "game/ai/StandartEnemy.h"
#include "game/match/GameLoopManager.h"
#include "HeapCounter.h"
#include "ShippedLevel.h"

namespace {

constexpr float dt = 1.0f / 60.0f;
constexpr int warmFrames = 300;   // five seconds: crates open and the first bombs fall
constexpr int timedFrames = 900;  // the fifteen seconds after, all within every seed's match

class RealMatch : ShippedLevel {
public:
    RealMatch() {
        Frame();
        TapToStart();
        loop_ = scene_.FindComponent<GameLoopManager>();
        loop_->OnGameEnd.Add([this](bool) { ended_ = true; });
    }
    void Frame() {
        input_.BeginFrame();
        autopilot_.Steer(scene_, input_);
        scene_.Frame(dt);
    }
    engine::PhysicsWorld& Physics() { return scene_.System<engine::PhysicsWorld>(); }
    // Still racing: not ended, and both opponents there and enabled.
    bool Racing() const {
        if (ended_ || !loop_ || loop_->_characters.size() != 3) return false;
        for (size_t i = 1; i < loop_->_characters.size(); ++i) {
            const auto* enemy = dynamic_cast<const StandartEnemy*>(loop_->_characters[i].Get());
            if (!enemy || !enemy->isCharacterEnabled) return false;
        }
        return true;
    }

private:
    Autopilot autopilot_;
    GameLoopManager* loop_ = nullptr;
    bool ended_ = false;
};

void BM_RealFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0.0, physicsSeconds = 0.0;
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto match = std::make_unique<RealMatch>();
        for (int i = 0; i < warmFrames; ++i) match->Frame();
        if (!match->Racing()) {
            state.SkipWithError("the match was not racing with all three characters after the warm-up");
            return;
        }
        match->Physics().MeasureSteps(true);
        state.ResumeTiming();

        const uint64_t allocationsBefore = heapAllocations.load();
        const auto start = Clock::now();
        for (int i = 0; i < timedFrames; ++i) match->Frame();
        frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        allocations += heapAllocations.load() - allocationsBefore;
        physicsSeconds += match->Physics().MeasuredSeconds();
        frames += timedFrames;

        state.PauseTiming();
        const bool racing = match->Racing();
        match.reset();
        state.ResumeTiming();
        if (!racing) {
            state.SkipWithError("the match ended or a character stopped inside the timed frames");
            return;
        }
    }
    const double n = static_cast<double>(frames);
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["physics_us"] = physicsSeconds / n * 1e6;
    state.counters["frame_over_physics"] = frameSeconds / physicsSeconds;
    state.counters["rest_over_physics"] = (frameSeconds - physicsSeconds) / physicsSeconds;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["x_real_time"] = n * dt / frameSeconds;
}
BENCHMARK(BM_RealFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
