// The real frame: the shipped level as `bricktide --headless --autopilot` plays it, the autopilot
// on the stick against both opponents, crates opening, bombs going off, bricks flying and boats
// filling. Each iteration plays a fresh match untimed to some frames after the start (the
// argument: 300, five seconds in, and 1800, when every kind of event has happened and the pools
// have grown), then times the 900 frames that follow. Counters:
//   frame_us        a whole frame (the autopilot's look at the scene included)
//   physics_us      the physics step inside those frames (its listeners left out)
//   frame_over_physics, rest_over_physics   the whole frame, and the rest of it, per unit of physics
//   allocs/frame    heap allocations per timed frame, counted at malloc
//   x_real_time     game seconds per wall second, at that frame cost
//   opponents_racing  the share of timed frames with both opponents enabled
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
constexpr int timedFrames = 900;  // fifteen seconds, within every seed's match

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
    // Still racing: not ended, and all three characters there.
    bool Racing() const { return !ended_ && loop_ && loop_->_characters.size() == 3; }
    // Both opponents enabled (they rest while the player is on a middle island).
    bool OpponentsRacing() const {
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
    uint64_t allocations = 0, frames = 0, opponentFrames = 0;
    const int warmFrames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto match = std::make_unique<RealMatch>();
        for (int i = 0; i < warmFrames; ++i) match->Frame();
        if (!match->Racing()) {
            state.SkipWithError("the match had ended before the timed frames");
            return;
        }
        match->Physics().MeasureSteps(true);
        state.ResumeTiming();

        const uint64_t allocationsBefore = heapAllocations.load();
        const auto start = Clock::now();
        for (int i = 0; i < timedFrames; ++i) {
            match->Frame();
            opponentFrames += match->OpponentsRacing();
        }
        frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        allocations += heapAllocations.load() - allocationsBefore;
        physicsSeconds += match->Physics().MeasuredSeconds();
        frames += timedFrames;

        state.PauseTiming();
        const bool racing = match->Racing();
        match.reset();
        state.ResumeTiming();
        if (!racing) {
            state.SkipWithError("the match ended inside the timed frames");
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
    state.counters["opponents_racing"] = static_cast<double>(opponentFrames) / n;  // share of frames
}
BENCHMARK(BM_RealFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(300)->Arg(1800);

}  // namespace

BENCHMARK_MAIN();
