// One frame of the shipped level with three characters walking: what the game's own code costs
// on top of the physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/GameTypes.h"
#include "ShippedLevel.h"
#include "game/characters/CharacterBase.h"
#include "game/match/GameLoopManager.h"

namespace {

constexpr float dt = 1.0f / 60.0f;

// The level in play: started by its tap, the player running a circle of radius 3 with the stick
// (clear of the crates on the grid points), the opponents' agents walking between two points.
class WalkingLevel : ShippedLevel {
public:
    WalkingLevel() {
        scene_.Frame(dt);
        TapToStart();
        GameLoopManager& loop = *scene_.FindComponent<GameLoopManager>();
        for (size_t i = 1; i < loop._characters.size(); ++i)
            agents_.push_back(loop._characters[i]->GetComponent<engine::NavMeshAgent>());
        sides_.assign(agents_.size(), 1.0f);
        RegisterGameTypes(gameTypes_);
        for (int i = 0; i < 60; ++i) Frame();
    }

    // What a frame asks of the characters: the stick's turn and fresh destinations.
    void Steer() {
        ++frame_;
        const float angle = 2.4f * dt * static_cast<float>(frame_);  // 7.2 units/s on a radius of 3
        input_.BeginFrame();
        input_.SetStick({std::cos(angle), std::sin(angle)});
        for (size_t i = 0; i < agents_.size(); ++i) {
            engine::NavMeshAgent* agent = agents_[i];
            if (agent->Destination() && agent->RemainingDistance() > 1.0f) continue;
            sides_[i] = -sides_[i];
            agent->SetDestination({5.0f + 4.0f * static_cast<float>(i), 2.0f, 3.5f * sides_[i]});
        }
    }
    void Frame() {
        Steer();
        scene_.Frame(dt);
    }

    engine::Scene& Scene() { return scene_; }
    // Whether all three still walk: none has fallen, and each one's animator says it moves.
    bool AllWalking() const {
        const GameLoopManager* loop = scene_.FindComponent<GameLoopManager>();
        if (!loop || loop->_characters.size() != 3) return false;
        for (const auto& c : loop->_characters)
            if (!c || !c->Owner().ActiveInHierarchy() || c->_animator->GetFloat("Speed") != 1.0f) return false;
        return true;
    }
    bool IsGame(const engine::Component& c) const { return gameTypes_.Find(gameTypes_.NameOf(c)) != nullptr; }
    // The game's components in per-frame order.
    std::vector<engine::Component*> GameComponents() const {
        std::vector<engine::Component*> out;
        for (engine::Component* c : scene_.FindComponents<engine::Component>())
            if (IsGame(*c) && c->IsActiveAndEnabled()) out.push_back(c);
        return out;
    }

private:
    engine::ComponentTypes gameTypes_;
    std::vector<engine::NavMeshAgent*> agents_;
    std::vector<float> sides_;  // which end of its walk each agent heads for
    uint64_t frame_ = 0;
};

// A whole frame: physics, the game, navigation, animation, routines.
void BM_LevelFrame(benchmark::State& state) {
    WalkingLevel level;
    for (auto _ : state) level.Frame();
    if (!level.AllWalking()) state.SkipWithError("not all three characters were walking");
}
BENCHMARK(BM_LevelFrame);

// A frame split in its parts, timed apart in the same iterations: the physics step, and the
// game's per-frame and after-update steps (which include the capsule moves the movers ask
// for). The rest of the frame runs untimed so the characters keep walking. Counters: the two
// costs per frame in microseconds and their ratio, game over physics.
void BM_GameCodeOverPhysics(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    WalkingLevel level;
    engine::Scene& scene = level.Scene();
    engine::PhysicsWorld& physics = scene.System<engine::PhysicsWorld>();
    engine::NavMesh& navigation = scene.System<engine::NavMesh>();
    const std::vector<engine::Component*> game = level.GameComponents();
    Clock::duration physicsTime{}, gameTime{};
    for (auto _ : state) {
        level.Steer();
        const auto t0 = Clock::now();
        physics.FixedStep(dt);
        const auto t1 = Clock::now();
        for (engine::Component* c : game) c->OnUpdate();
        for (engine::Component* c : game) c->OnLateUpdate();
        const auto t2 = Clock::now();
        navigation.Update(dt);
        scene.Routines().RunFramePass();
        physicsTime += t1 - t0;
        gameTime += t2 - t1;
    }
    if (!level.AllWalking()) state.SkipWithError("not all three characters were walking");
    const double n = static_cast<double>(state.iterations());
    const double physicsUs = std::chrono::duration<double, std::micro>(physicsTime).count() / n;
    const double gameUs = std::chrono::duration<double, std::micro>(gameTime).count() / n;
    state.counters["physics_us"] = physicsUs;
    state.counters["game_us"] = gameUs;
    state.counters["game_over_physics"] = gameUs / physicsUs;
    state.counters["game_components"] = static_cast<double>(game.size());
}
BENCHMARK(BM_GameCodeOverPhysics);

}  // namespace

BENCHMARK_MAIN();
