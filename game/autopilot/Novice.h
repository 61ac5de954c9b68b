#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/autopilot/Pilot.h"

class Boat;
class Brick;
class BrickCrate;
class GameLoopManager;
class PlayerControl;
class Stage;

// A first-time player with a phone, the instrument the levels are balanced with. Its model is
// fixed (the README states it) and is never tuned to make a level pass:
//   sight     only what the level camera shows on a 720x1280 portrait screen: crates, loose
//             bricks it may take, boats (remembered once seen); the edges of the ground in view;
//   reaction  each decision uses what it saw ReactionSeconds earlier, and it decides again at
//             most every DecisionSeconds;
//   aim       its stick carries a slowly varying error (sigma AimSigmaDegrees, time constant
//             AimTauSeconds), drawn from its own seeded stream, never the scene's, so a
//             recording of its stick replays without it;
//   edges     it keeps EdgeKeep units from an edge it can see, and knows of none it cannot see;
//   walking   straight at its target (round a crate in the way), with no path queries;
//   bombs     it lets go of the stick, and so drops the bomb, next to a crate; otherwise it keeps
//             the stick pushed.
// Its plan: take the loose bricks it sees; with bricks on its back and none in sight, carry them
// to the best-built free boat it knows of; else bomb the nearest crate in sight; else wander
// towards the middle of its island.
class Novice : public Pilot {
public:
    static constexpr float ScreenWidth = 720.0f;
    static constexpr float ScreenHeight = 1280.0f;
    static constexpr double ReactionSeconds = 0.3;
    static constexpr double DecisionSeconds = 0.25;
    static constexpr float AimSigmaDegrees = 15.0f;
    static constexpr double AimTauSeconds = 1.0;
    static constexpr float EdgeKeep = 0.8f;

    explicit Novice(uint32_t seed);
    void Steer(const engine::Scene& scene, engine::Input& input) override;

private:
    struct SeenCrate {
        engine::Ref<BrickCrate> crate;
        glm::vec3 position;
        bool spawned;
    };
    struct SeenBrick {
        engine::Ref<Brick> brick;
        glm::vec3 position;
    };
    // One frame's picture, as the screen showed it.
    struct Sight {
        double time = 0.0;
        bool valid = false;
        glm::mat4 viewProjection{1.0f};
        glm::vec3 self{0.0f};
        int stageID = 0;
        engine::Ref<Stage> stage;  // the island it stands on
        int carried = 0;
        bool bombReady = false;
        std::vector<SeenCrate> crates;
        std::vector<SeenBrick> bricks;
    };
    struct KnownBoat {
        engine::Ref<Boat> boat;
        engine::Ref<Stage> stage;
        glm::vec3 position;
        glm::vec3 forward;  // the way it lies off the shore
        int rate;  // how far it was built in the player's colour when last seen
        bool free;
    };
    struct Push {
        double time;
        float seconds;
        glm::vec2 stick;
    };
    struct Skipped {
        engine::Ref<Brick> brick;
        double until;
    };

    Sight Look(const engine::Scene& scene);
    // The stick wanted now from what `seen` shows: a direction, or zero to let go.
    glm::vec2 Decide(const engine::Scene& scene, const Sight& seen, double now);
    // The way towards `to`, turned off a visible edge; zero when every way is blocked.
    glm::vec2 Walk(const engine::Scene& scene, const Sight& seen, const glm::vec3& to, const KnownBoat* boat);
    bool Blocked(const engine::Scene& scene, const Sight& seen, const glm::vec3& from, glm::vec2 way,
                 const KnownBoat* boat) const;
    static bool InBerth(const KnownBoat& boat, const glm::vec3& q);
    // Whether a point lies within EdgeKeep of an edge in view.
    bool NearEdge(const engine::Scene& scene, const Sight& seen, const glm::vec3& at) const;
    glm::vec2 Wander(const Sight& seen, double now);
    void Press(engine::Input& input, double now, double dt, glm::vec2 stick);
    void Aim(double dt);

    std::mt19937 random_;
    std::normal_distribution<float> normal_{0.0f, 1.0f};
    engine::Ref<PlayerControl> player_;
    engine::Ref<GameLoopManager> loop_;
    std::deque<Sight> sights_;
    std::vector<KnownBoat> boats_;
    std::deque<Push> pushes_;  // the stick of the last frames, as the thumb remembers it
    std::vector<Skipped> skipped_;
    engine::Ref<Brick> chased_;
    double chasedSince_ = 0.0;
    glm::vec2 intent_{0.0f};   // the direction meant, before the thumb's error
    float aimError_ = 0.0f;    // radians
    double lastSteer_ = 0.0;
    double lastDecision_ = -1e9;
    double restUntil_ = -1.0;  // the stick stays let go until then, after a drop
    glm::vec2 wander_{0.0f};
    double wanderUntil_ = -1.0;
    glm::vec3 stuckFrom_{0.0f};  // where the pushing started to go nowhere
    double stuckSince_ = 0.0;
    glm::vec2 sidestep_{0.0f};
    double sidestepUntil_ = -1.0;
};
