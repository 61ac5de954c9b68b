#include "game/autopilot/Autopilot.h"

#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/RealBrick.h"
#include "game/characters/PlayerControl.h"
#include "game/match/GameLoopManager.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace {
// Where to bomb a crate from: this far out from its centre, towards the island's edge; then a
// moment walking on outwards turns the player to face the edge, and the bomb, laid one unit
// ahead, still lies well within its blast radius of the crate. Every timer here counts game
// seconds, not frames, so the autopilot plays the same at any frame rate.
constexpr float ApproachDistance = 1.6f;
constexpr float AimRadius = 0.5f;
// When the walk to the spot stops getting closer by Progress (someone stands on it), the drop
// is made from a little further off after this long; the bomb then still lies within its
// blast radius of the crate.
constexpr double ApproachSeconds = 3.0;
constexpr float Progress = 0.25f;
constexpr float FarAimRadius = 1.2f;
constexpr double AimSeconds = 10.0 / 60.0;
// How long the stick stays let go after a drop, so the put-down animation lays the bomb here.
constexpr double DropRestSeconds = 24.0 / 60.0;
// Timers end at the first frame at or past their time; this absorbs the rounding of frame steps.
constexpr double TimerSlack = 1e-6;
// A boat is walked up to from this far inland of its berth (clear of its volume and of the
// crates nearest the shore), and counts as lined up within this sideways distance.
constexpr float BerthDistance = 2.0f;
constexpr float BerthWidth = 0.6f;
// Crates push the walk aside within this distance of their centre.
constexpr float CrateClearance = 2.2f;
// Loose bricks this close to the island's edge are left alone: reaching for them walks the
// player off. Further in, the pickup reach takes them before the edge is near. Where the
// ground's navigation mesh is known, a brick is taken when there is ground to stand on within
// this reach of it instead (the island need not be a box).
constexpr float EdgeMargin = 0.4f;
constexpr float PickupReach = 0.8f;
// A brick not reached in this time is left alone for a while (it may lie on top of a crate, or
// it was already under the player when it landed, so walking on it again picks it up).
constexpr double ChaseSeconds = 3.0;
constexpr double SkipSeconds = 5.0;
// Pushing hard and moving slower than this (units a second), for this long, counts as stuck.
constexpr float StuckSpeed = 0.6f;
constexpr double StuckSeconds = 0.5;
constexpr double SidestepSeconds = 25.0 / 60.0;
// The smallest push used; the stick's dead zone reads anything much weaker as let go.
constexpr float MinimumPush = 0.25f;
// Nearer than this the way is walked straight.
constexpr float RouteDistance = 1.5f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

bool Autopilot::Island::Holds(const glm::vec3& p, float margin) const {
    return p.x >= min.x + margin && p.x <= max.x - margin && p.z >= min.z + margin && p.z <= max.z - margin;
}

bool Autopilot::FindIsland(const engine::Scene& scene, Island& island) {
    if (!loop_) loop_ = scene.FindComponent<GameLoopManager>();
    const GameLoopManager* loop = loop_.Get();
    const int stageID = player_->stageID;
    if (!loop || stageID < 0 || stageID >= static_cast<int>(loop->stages.size()) || !loop->stages[stageID]) return false;
    island.stage = loop->stages[stageID].Get();
    // The islands do not move: their bounds hold until the scene's contents change.
    for (const Island& known : islands_)
        if (known.stage == island.stage && islandsVersion_ == scene.ContentVersion()) {
            island = known;
            return true;
        }
    if (islandsVersion_ != scene.ContentVersion()) islands_.clear();
    islandsVersion_ = scene.ContentVersion();
    bool found = false;
    for (engine::Collider* ground : island.stage->Owner().GetComponentsInChildren<engine::Collider>()) {
        if (!ground->CompareTag("Ground")) continue;
        const engine::Bounds b = ground->WorldBounds();
        island.min = found ? glm::min(island.min, b.min) : b.min;
        island.max = found ? glm::max(island.max, b.max) : b.max;
        found = true;
    }
    if (found) islands_.push_back(island);
    return found;
}

bool Autopilot::Reachable(const engine::Scene& scene, const Island& island, const glm::vec3& at) const {
    if (!island.Holds(at, 0.0f)) return false;
    const auto* mesh = scene.FindSystem<engine::NavMesh>();
    if (!mesh || !mesh->Built()) return island.Holds(at, EdgeMargin);
    engine::NavMeshHit hit;
    return mesh->SamplePosition(at, hit, PickupReach, engine::NavMesh::AllAreas);
}

Brick* Autopilot::NearestBrick(const engine::Scene& scene, const Island& island, const glm::vec3& from) const {
    const GameColors own = player_->_collector ? player_->_collector->PlayerGameColor() : GameColors::Red;
    Brick* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (RealBrick* brick : scene.AllComponents<RealBrick>()) {
        const GameColors color = brick->BrickGameColor();
        if (brick->Node().Parent() || (color != own && color != GameColors::Gray)) continue;
        if (!brick->Owner().ActiveInHierarchy()) continue;
        const glm::vec3 at = brick->Node().Position();
        // Only a nearer brick can win, so only its reach is worth asking the mesh about.
        const float d = FlatDistance(from, at);
        if (d >= bestDistance || !Reachable(scene, island, at)) continue;
        if (std::any_of(skipped_.begin(), skipped_.end(), [brick](const Skipped& s) { return s.brick == brick; }))
            continue;
        best = brick, bestDistance = d;
    }
    return best;
}

BrickCrate* Autopilot::NearestCrate(const engine::Scene& scene, const glm::vec3& from, bool opened) const {
    const int stageID = player_->stageID;
    BrickCrate* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BrickCrate* crate : scene.AllComponents<BrickCrate>()) {
        if (crate->stageID != stageID || (opened && !crate->isSpawned) || !crate->Owner().ActiveInHierarchy()) continue;
        const float d = FlatDistance(from, crate->Node().Position());
        if (d < bestDistance) best = crate, bestDistance = d;
    }
    return best;
}

Boat* Autopilot::BestBoat(const engine::Scene& scene, const Island& island, const glm::vec3& from) const {
    const int own = player_->_collector ? static_cast<int>(player_->_collector->PlayerGameColor()) : 0;
    Boat* best = nullptr;
    int bestRate = 0;
    float bestDistance = 0.0f;
    for (Boat* boat : scene.AllComponents<Boat>()) {
        if (boat->Owner() || !boat->engine::Component::Owner().ActiveInHierarchy() ||
            boat->GetComponentInParent<Stage>() != island.stage)
            continue;
        const int rate = boat->GetSuccessRate(own);
        const float d = FlatDistance(from, boat->Node().Position());
        if (!best || rate > bestRate || (rate == bestRate && d < bestDistance)) best = boat, bestRate = rate, bestDistance = d;
    }
    return best;
}

glm::vec2 Autopilot::Walk(const engine::Scene& scene, const glm::vec3& from, const glm::vec3& to,
                          const BrickCrate* goal) {
    glm::vec2 way(to.x - from.x, to.z - from.z);
    const float distance = glm::length(way);
    if (distance < 1e-4f) return {MinimumPush, 0.0f};
    // A person sees the shore and the rocks and walks round them: head for the next corner of
    // the way over the ground, when there is one.
    if (const auto* mesh = scene.FindSystem<engine::NavMesh>(); mesh && distance > RouteDistance) {
        path_.corners.clear();
        if (mesh->CalculatePath(from, to, engine::NavMesh::AllAreas, path_) && path_.corners.size() > 2) {
            const glm::vec3 corner = path_.corners[1];
            const glm::vec2 toCorner(corner.x - from.x, corner.z - from.z);
            if (glm::length(toCorner) > 1e-3f) way = toCorner;
        }
    }
    const glm::vec2 ahead = glm::normalize(way);
    glm::vec2 push = ahead;
    for (BrickCrate* crate : scene.AllComponents<BrickCrate>()) {
        if (crate == goal || !crate->Owner().ActiveInHierarchy()) continue;
        const glm::vec3 c = crate->Node().Position();
        const glm::vec2 off(from.x - c.x, from.z - c.z);
        const float r = glm::length(off);
        if (r >= CrateClearance || r < 1e-4f || glm::dot(-off, ahead) <= 0.0f) continue;  // only crates ahead
        const float weight = (CrateClearance - r) / CrateClearance;
        // Away from the crate and round it, on the side the way already leans to.
        glm::vec2 round(-ahead.y, ahead.x);
        if (glm::dot(round, off) < 0.0f) round = -round;
        push += (off / r + round) * weight * 1.5f;
    }
    const double now = scene.GetClock().time;
    if (now <= sidestepUntil_ + TimerSlack) push = sidestep_;
    push = glm::normalize(push) * std::clamp(distance, MinimumPush, 1.0f);
    // Stuck against something: step aside for a moment.
    // Judged over one frame's step, as the player moves, even when the last walk is older.
    const double step = frameStep_;
    if (step > 0.0 && FlatDistance(from, lastPosition_) < StuckSpeed * step && glm::length(push) > 0.5f) {
        stuckFor_ += step;
        if (stuckFor_ >= StuckSeconds - TimerSlack) {
            stuckFor_ = 0.0;
            sidestepUntil_ = now + SidestepSeconds;
            sidestep_ = glm::vec2(-ahead.y, ahead.x) * (scene.GetClock().frame % 2 ? 1.0f : -1.0f);
        }
    } else {
        stuckFor_ = 0.0;
    }
    lastPosition_ = from;
    return push;
}

void Autopilot::Forget(double now) {
    std::erase_if(skipped_, [now](const Skipped& s) { return !s.brick || s.until <= now; });
}

void Autopilot::Steer(const engine::Scene& scene, engine::Input& input) {
    const double now = scene.GetClock().time;
    frameStep_ = now - lastSteer_;
    lastSteer_ = now;
    if (!player_) player_ = scene.FindComponent<PlayerControl>();
    Island island;
    if (!player_ || !FindIsland(scene, island)) {
        input.SetStick(glm::vec2(0.0f));
        return;
    }
    if (now <= restUntil_ + TimerSlack) {
        input.SetStick(glm::vec2(0.0f));
        return;
    }
    Forget(now);
    const glm::vec3 from = player_->Node().Position();
    const int carried = player_->_collector ? player_->_collector->BrickCount() : 0;
    if (carried == 0) delivering_ = false;

    Brick* brick = delivering_ ? nullptr : NearestBrick(scene, island, from);
    if (brick != chased_.Get()) {
        chased_ = brick;
        chasedSince_ = now;
    } else if (brick && now - chasedSince_ > ChaseSeconds) {
        skipped_.push_back({chased_, now + SkipSeconds});
        chased_ = nullptr;
        brick = nullptr;
    }
    if (!brick && carried > 0) delivering_ = true;

    if (delivering_) {
        if (Boat* boat = BestBoat(scene, island, from)) {
            // Straight in from the island's side, so no other boat's volume is touched on the
            // way; the border at the shore holds the player in this one.
            const glm::vec3 berth = boat->Node().Position();
            const glm::vec3 out = boat->Node().Forward();  // the way the boat lies off the shore
            const glm::vec2 inland = glm::normalize(glm::vec2(-out.x, -out.z));
            const glm::vec2 offset(from.x - berth.x, from.z - berth.z);
            const float along = glm::dot(offset, inland);
            const bool lined = glm::length(offset - inland * along) < BerthWidth && along > 0.0f &&
                               along < BerthDistance + BerthWidth;
            input.SetStick(Walk(scene, from, berth + (lined ? out : glm::vec3(inland.x, 0.0f, inland.y) * BerthDistance),
                                nullptr));
            return;
        }
        delivering_ = false;
    }
    if (brick) {
        input.SetStick(Walk(scene, from, brick->Node().Position(), nullptr));
        return;
    }
    // Bomb an opened crate from its island-edge side, facing the edge, so the blast throws its
    // bricks inland rather than into the sea; wait there while the bomb recharges.
    BrickCrate* crate = NearestCrate(scene, from, true);
    if (!crate) crate = NearestCrate(scene, from, false);
    if (!crate) {
        input.SetStick(Walk(scene, from, (island.min + island.max) * 0.5f, nullptr));
        return;
    }
    const glm::vec3 c = crate->Node().Position();
    glm::vec3 outward = c - (island.min + island.max) * 0.5f;
    outward.y = 0.0f;
    outward = glm::length(outward) > 1e-3f ? glm::normalize(outward) : glm::vec3(1, 0, 0);
    const glm::vec2 facing(outward.x, outward.z);
    const Bomb* bomb = player_->_bomb.Get();
    const bool ready = crate->isSpawned && bomb && bomb->CanDrop();
    if (aiming_ && ready) {
        if (now >= aimUntil_ - TimerSlack) {
            aiming_ = false;
            approached_ = nullptr;
            restUntil_ = now + DropRestSeconds;
            input.SetStick(glm::vec2(0.0f));  // letting go drops the bomb
        } else {
            input.SetStick(facing);
        }
        return;
    }
    aiming_ = false;
    const glm::vec3 spot = c + outward * ApproachDistance;
    // The clock restarts whenever the player gets clearly closer to the spot.
    const float toSpot = FlatDistance(from, spot);
    if (crate != approached_.Get() || toSpot < closest_ - Progress) {
        approached_ = crate;
        approachSince_ = now;
        closest_ = toSpot;
    }
    const float aimRadius = now - approachSince_ > ApproachSeconds ? FarAimRadius : AimRadius;
    if (ready && FlatDistance(from, spot) < aimRadius) {
        aiming_ = true;
        aimUntil_ = now + AimSeconds;
        input.SetStick(facing);
        return;
    }
    input.SetStick(Walk(scene, from, spot, nullptr));
}
