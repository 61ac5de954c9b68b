#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/navigation/NavMesh.h"
#include "game/autopilot/Pilot.h"

namespace engine {
class Input;
class Scene;
}  // namespace engine
class Boat;
class BrickCrate;
class Brick;
class GameLoopManager;
class PlayerControl;
class Stage;

// A stand-in for a person holding the phone. Each frame it looks at what the screen shows on
// the player's island (crates and whether their bricks are out, loose bricks the player may
// take, the boats and how far each is built in red, the player's stack and whether the bomb is
// back) and answers the only way a person can: by pushing the on-screen stick, or letting go
// of it, which drops the bomb.
//
// Its plan, in order: carry the stack to the best-built free boat when nothing is left to pick
// up (and stay there until the stack is empty); pick up the nearest loose brick; walk up to a
// crate whose bricks are out and let go of the stick beside it; otherwise wait by the crate
// that will open next. It walks around crates and keeps off the island's edge, and follows
// the ground round water and rocks.
class Autopilot : public Pilot {
public:
    void Steer(const engine::Scene& scene, engine::Input& input) override;

private:
    struct Island {
        Stage* stage = nullptr;
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        bool Holds(const glm::vec3& p, float margin) const;
    };

    bool FindIsland(const engine::Scene& scene, Island& island);
    bool Reachable(const engine::Scene& scene, const Island& island, const glm::vec3& at) const;
    Brick* NearestBrick(const engine::Scene& scene, const Island& island, const glm::vec3& from) const;
    BrickCrate* NearestCrate(const engine::Scene& scene, const glm::vec3& from, bool opened) const;
    Boat* BestBoat(const engine::Scene& scene, const Island& island, const glm::vec3& from) const;
    // The stick that walks from `from` towards `to`, round the crates in the way.
    glm::vec2 Walk(const engine::Scene& scene, const glm::vec3& from, const glm::vec3& to, const BrickCrate* goal);
    void Forget(double now);

    engine::Ref<PlayerControl> player_;
    engine::Ref<GameLoopManager> loop_;
    std::vector<Island> islands_;  // bounds of the islands met, while the scene's contents hold
    uint64_t islandsVersion_ = 0;
    engine::Ref<Brick> chased_;      // the brick being walked to
    double chasedSince_ = 0.0;
    struct Skipped {
        engine::Ref<Brick> brick;
        double until;
    };
    std::vector<Skipped> skipped_;  // bricks that could not be reached, left alone for a while
    bool delivering_ = false;
    // Game-clock times, so that nothing here depends on the frame rate.
    engine::Ref<BrickCrate> approached_;  // the crate being walked up to, since approachSince_
    double approachSince_ = 0.0;
    float closest_ = 0.0f;
    bool aiming_ = false;
    double aimUntil_ = 0.0;         // walking outwards until then, then letting go
    double restUntil_ = -1.0;       // the stick stays let go until then, after a drop
    glm::vec3 lastPosition_{0.0f};
    double lastSteer_ = 0.0;
    double frameStep_ = 0.0;        // game time since the last Steer: one frame
    double stuckFor_ = 0.0;         // how long the player has pushed without moving
    double sidestepUntil_ = -1.0;
    glm::vec2 sidestep_{0.0f};
    engine::NavMeshPath path_;  // kept, so its corners need no new memory each frame
};
