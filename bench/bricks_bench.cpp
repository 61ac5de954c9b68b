// The shipped level with every crate burst and all its bricks loose: what a frame costs against
// its physics step, the part the loose bricks load most.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "ShippedLevel.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCrate.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float dt = 1.0f / 60.0f;
// Frames timed after each burst: the flight, the landing and the first bounces.
constexpr int FramesPerBurst = 60;
// The bomb's push in the shipped templates.
constexpr float BurstForce = 6.0f;

// Made after the physics world, so its fixed step runs right after the world's: the time
// from the start of a frame to this mark is the frame's physics step.
struct PhysicsMark : engine::SceneSystem {
    explicit PhysicsMark(engine::Scene&) {}
    void FixedStep(float) override { at = Clock::now(); }
    Clock::time_point at;
};

// The level after its first frame (characters and every crate built, none started), with all
// crates shown and burst at once.
class BurstLevel : ShippedLevel {
public:
    BurstLevel() {
        scene_.System<engine::PhysicsWorld>();
        mark_ = &scene_.System<PhysicsMark>();
        scene_.Frame(dt);
        crates_ = scene_.FindComponents<BrickCrate>(true);
    }

    // Every brick home, every crate shown and, once its bricks are out, burst from its middle.
    void Burst() {
        for (BrickCrate* crate : crates_)
            for (const auto& brick : crate->Bricks()) brick->ResetParent();
        for (BrickCrate* crate : crates_) crate->Owner().SetActive(true);
        for (int i = 0; i < 40; ++i) scene_.Frame(dt);
        for (BrickCrate* crate : crates_) crate->Explode(crate->Node().Position(), BurstForce, 4.0f, GameColors::Red);
    }
    int LooseBricks() const {
        int loose = 0;
        for (BrickCrate* crate : crates_)
            for (const auto& brick : crate->Bricks()) loose += brick->Node().Parent() == nullptr;
        return loose;
    }

    // One frame; returns its whole time and its physics step's.
    std::pair<Clock::duration, Clock::duration> TimedFrame() {
        const auto start = Clock::now();
        scene_.Frame(dt);
        const auto end = Clock::now();
        return {end - start, mark_->at - start};
    }

private:
    PhysicsMark* mark_ = nullptr;
    std::vector<BrickCrate*> crates_;
};

// Counters: the frame and its physics step in microseconds, their ratio, and the bricks loose
// right after a burst.
void BM_FrameWithEveryCrateBurst(benchmark::State& state) {
    engine::LogCapture quiet;  // the fake bricks' bounces
    BurstLevel level;
    Clock::duration frameTime{}, physicsTime{};
    int frame = FramesPerBurst;
    int loose = 0;
    for (auto _ : state) {
        if (frame == FramesPerBurst) {
            state.PauseTiming();
            level.Burst();
            loose = level.LooseBricks();
            frame = 0;
            state.ResumeTiming();
        }
        const auto [whole, physics] = level.TimedFrame();
        frameTime += whole;
        physicsTime += physics;
        ++frame;
    }
    const double n = static_cast<double>(state.iterations());
    const double frameUs = std::chrono::duration<double, std::micro>(frameTime).count() / n;
    const double physicsUs = std::chrono::duration<double, std::micro>(physicsTime).count() / n;
    state.counters["frame_us"] = frameUs;
    state.counters["physics_us"] = physicsUs;
    state.counters["frame_over_physics"] = frameUs / physicsUs;
    state.counters["loose_bricks"] = loose;
}
BENCHMARK(BM_FrameWithEveryCrateBurst)->Iterations(FramesPerBurst * 20);

}  // namespace

BENCHMARK_MAIN();
