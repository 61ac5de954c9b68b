// What the two opponents' thinking costs in a frame of the shipped level: each frame both
// opponents tick their state machines and look for hostile bombs (their per-frame step), timed
// apart from the rest of the same frame. Counters: the two costs per frame in microseconds, the
// frame with the opponents' step over the frame without it, and the heap allocations made in
// all those steps (machine ticks with their bomb queries), counted at malloc.
//
// A physics query first brings Bullet up to date with the colliders that others switched on or
// moved since the last step, which the next step would do anyway (and which allocates when a
// collider enters the world). That catching up is done before the opponents' step, outside it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>


#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "HeapCounter.h"
#include "ShippedLevel.h"
#include "game/ai/StandartEnemy.h"
#include "game/autopilot/Autopilot.h"
#include "game/match/GameLoopManager.h"

namespace {

constexpr float dt = 1.0f / 60.0f;

// The shipped level raced by the autopilot and both opponents, started again whenever a match
// ends. The opponents' components are switched off once they have set themselves up, so the
// scene skips their step and the benchmark makes it instead, by hand, right before the frame.
class Race : ShippedLevel {
public:
    Race() {
        Begin();
    }

    // Starts the next match when the last one has ended.
    void Next() {
        if (!ended_) return;
        scene_.Reload();
        ++matches_;
        Begin();
    }
    void CatchUpPhysics() { scene_.System<engine::PhysicsWorld>().SyncTransforms(); }
    void Think() {
        for (StandartEnemy* enemy : enemies_) enemy->OnUpdate();
    }
    void Frame() {
        input_.BeginFrame();
        autopilot_->Steer(scene_, input_);
        scene_.Frame(dt);
    }
    size_t Opponents() const { return enemies_.size(); }
    int Matches() const { return matches_; }

private:
    void Begin() {
        ended_ = false;
        autopilot_.emplace();
        enemies_.clear();
        Frame();
        TapToStart();
        GameLoopManager& loop = *scene_.FindComponent<GameLoopManager>();
        loop.OnGameEnd.Add([this](bool) { ended_ = true; });
        while (enemies_.empty()) {
            bool ready = true;
            for (size_t i = 1; i < loop._characters.size(); ++i)
                ready &= dynamic_cast<StandartEnemy&>(*loop._characters[i]).CurrentState() != nullptr;
            if (!ready) {
                Frame();
                continue;
            }
            for (size_t i = 1; i < loop._characters.size(); ++i) {
                auto& enemy = dynamic_cast<StandartEnemy&>(*loop._characters[i]);
                enemy.SetEnabled(false);
                enemies_.push_back(&enemy);
            }
        }
    }

    std::optional<Autopilot> autopilot_;
    std::vector<StandartEnemy*> enemies_;
    bool ended_ = false;
    int matches_ = 1;
};

void BM_FrameWithOpponentsThinking(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Race race;
    Clock::duration thinking{}, rest{};
    uint64_t steps = 0;
    uint64_t stepAllocations = 0;
    for (auto _ : state) {
        race.Next();
        race.CatchUpPhysics();
        const uint64_t before = heapAllocations.load();
        const auto t0 = Clock::now();
        race.Think();
        const auto t1 = Clock::now();
        stepAllocations += heapAllocations.load() - before;
        race.Frame();
        const auto t2 = Clock::now();
        thinking += t1 - t0;
        rest += t2 - t1;
        steps += race.Opponents();
    }
    const double n = static_cast<double>(state.iterations());
    const double thinkingUs = std::chrono::duration<double, std::micro>(thinking).count() / n;
    const double restUs = std::chrono::duration<double, std::micro>(rest).count() / n;
    state.counters["opponents_us"] = thinkingUs;
    state.counters["rest_of_frame_us"] = restUs;
    state.counters["with_over_without"] = (restUs + thinkingUs) / restUs;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["step_allocations"] = static_cast<double>(stepAllocations);
    state.counters["matches"] = race.Matches();
}
BENCHMARK(BM_FrameWithOpponentsThinking)->Iterations(60 * 60 * 5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
