#include "game/autopilot/Novice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Camera.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/RealBrick.h"
#include "game/characters/PlayerControl.h"
#include "game/match/GameLoopManager.h"
#include "game/movement/PlayerMovement.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace {
// A person lets go of the stick when the crate is about this near, and keeps the thumb off long
// enough for the put-down to lay the bomb.
constexpr float ReleaseDistance = 2.0f;
constexpr double ReleaseSeconds = 0.4;
// A brick not reached in this time is given up for a while.
constexpr double ChaseSeconds = 4.0;
constexpr double SkipSeconds = 5.0;
// A boat's berth, about its position: the boat's own border, not an edge, stops the walk there,
// so the edge rule does not turn the player away from it.
constexpr float BerthHalfWidth = 1.2f;
constexpr float BerthDepth = 1.5f;
// Crates push the straight walk aside within this distance of their centre.
constexpr float CrateClearance = 2.0f;
// Pushing and moving less than this in this long counts as stuck; a step aside follows.
constexpr float StuckDistance = 0.3f;
constexpr double StuckSeconds = 1.0;
constexpr double SidestepSeconds = 0.5;
// With nothing in sight it heads for the middle of its island, then strolls a while each way.
constexpr float MiddleReach = 3.0f;
constexpr double StrollSeconds = 2.0;
// Ground is looked for this far round a point, and counts when this near it.
constexpr float GroundSearch = 1.5f;
constexpr float GroundNear = 0.25f;
constexpr float ProbeStep = 0.4f;
constexpr float Pi = 3.14159265f;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

glm::vec2 Turned(glm::vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Whether the screen of that picture shows the point.
bool OnScreen(const glm::mat4& viewProjection, const glm::vec3& p) {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    if (clip.w <= 0.0f) return false;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f;
}

bool Ground(const engine::NavMesh& mesh, const glm::vec3& at) {
    engine::NavMeshHit hit;
    return mesh.SamplePosition(at, hit, GroundSearch, engine::NavMesh::AllAreas) && FlatDistance(hit.position, at) <= GroundNear;
}

float Speed(const PlayerControl& player) {
    const auto* mover = player.GetComponent<Orvel::Actions::Movement::PlayerMovement>();
    return mover ? mover->MaxSpeed() * mover->SpeedMultiplier() * 60.0f : 6.0f;
}
}  // namespace

Novice::Novice(uint32_t seed) : random_(seed ^ 0x6e6f7669u) {}

Novice::Sight Novice::Look(const engine::Scene& scene) {
    Sight sight;
    sight.time = scene.GetClock().time;
    if (!player_) player_ = scene.FindComponent<PlayerControl>();
    const engine::Camera* camera = engine::Camera::Main(scene);
    if (!player_ || !camera) return sight;
    sight.valid = true;
    // The fixed phone screen, whatever window or render scale this run has.
    sight.viewProjection = camera->ProjectionMatrix(ScreenWidth / ScreenHeight) * camera->ViewMatrix();
    sight.self = player_->Node().Position();
    sight.stageID = player_->stageID;
    if (!loop_) loop_ = scene.FindComponent<GameLoopManager>();
    if (loop_ && sight.stageID >= 0 && sight.stageID < static_cast<int>(loop_->stages.size()))
        sight.stage = loop_->stages[sight.stageID];
    sight.carried = player_->_collector ? player_->_collector->BrickCount() : 0;
    sight.bombReady = player_->_bomb && player_->_bomb->CanDrop();
    for (BrickCrate* crate : scene.AllComponents<BrickCrate>()) {
        const glm::vec3 at = crate->Node().Position();
        if (crate->stageID != sight.stageID || !crate->Owner().ActiveInHierarchy() || !OnScreen(sight.viewProjection, at))
            continue;
        sight.crates.push_back({crate, at, crate->isSpawned});
    }
    const GameColors own = player_->_collector ? player_->_collector->PlayerGameColor() : GameColors::Red;
    for (RealBrick* brick : scene.AllComponents<RealBrick>()) {
        const GameColors color = brick->BrickGameColor();
        if (brick->Node().Parent() || !brick->Owner().ActiveInHierarchy()) continue;
        if (color != own && !(color == GameColors::Gray && brick->IsCollectible())) continue;
        const glm::vec3 at = brick->Node().Position();
        if (OnScreen(sight.viewProjection, at)) sight.bricks.push_back({brick, at});
    }
    for (Boat* boat : scene.AllComponents<Boat>()) {
        const glm::vec3 at = boat->Node().Position();
        if (!boat->engine::Component::Owner().ActiveInHierarchy() || !OnScreen(sight.viewProjection, at)) continue;
        const int rate = boat->GetSuccessRate(static_cast<int>(own));
        auto known = std::find_if(boats_.begin(), boats_.end(), [boat](const KnownBoat& k) { return k.boat == boat; });
        if (known == boats_.end())
            boats_.push_back({boat, boat->GetComponentInParent<Stage>(), at, boat->Node().Forward(), rate, !boat->Owner()});
        else
            known->position = at, known->forward = boat->Node().Forward(), known->rate = rate, known->free = !boat->Owner();
    }
    return sight;
}

bool Novice::Blocked(const engine::Scene& scene, const Sight& seen, const glm::vec3& from, glm::vec2 way,
                     const KnownBoat* boat) const {
    const auto* mesh = scene.FindSystem<engine::NavMesh>();
    if (!mesh || !mesh->Built()) return false;
    // As far as it walks before it next decides, and the margin it keeps beyond that.
    float reach = EdgeKeep + Speed(*player_) * static_cast<float>(DecisionSeconds);
    // A boat's berth is walked into up to the boat: its border holds the player at the shore.
    if (boat) reach = std::min(reach, FlatDistance(from, boat->position));
    for (float s = ProbeStep; s <= reach + 1e-3f; s += ProbeStep) {
        const glm::vec3 q = from + glm::vec3(way.x, 0.0f, way.y) * s;
        if (boat && InBerth(*boat, q)) continue;
        if (!OnScreen(seen.viewProjection, q)) continue;  // an edge it cannot see is no edge to it
        if (!Ground(*mesh, q)) return true;
    }
    return false;
}

bool Novice::InBerth(const KnownBoat& boat, const glm::vec3& q) {
    const glm::vec2 out = glm::normalize(glm::vec2(boat.forward.x, boat.forward.z));
    const glm::vec2 off(q.x - boat.position.x, q.z - boat.position.z);
    const float along = glm::dot(off, out), across = std::abs(out.x * off.y - out.y * off.x);
    return across < BerthHalfWidth && along > -BerthDepth && along < BerthDepth;
}

bool Novice::NearEdge(const engine::Scene& scene, const Sight& seen, const glm::vec3& at) const {
    const auto* mesh = scene.FindSystem<engine::NavMesh>();
    if (!mesh || !mesh->Built()) return false;
    for (int k = 0; k < 8; ++k) {
        const glm::vec2 way = Turned({1.0f, 0.0f}, static_cast<float>(k) * Pi / 4.0f);
        if (!Ground(*mesh, at + glm::vec3(way.x, 0.0f, way.y) * EdgeKeep) &&
            OnScreen(seen.viewProjection, at + glm::vec3(way.x, 0.0f, way.y) * EdgeKeep))
            return true;
    }
    return false;
}

glm::vec2 Novice::Walk(const engine::Scene& scene, const Sight& seen, const glm::vec3& to, const KnownBoat* boat) {
    // Where it expects to be by now: the seen place moved on by what its thumb has pushed since.
    glm::vec3 expected = seen.self;
    for (const Push& p : pushes_)
        if (p.time > seen.time) expected += glm::vec3(p.stick.x, 0.0f, p.stick.y) * Speed(*player_) * p.seconds;
    glm::vec2 way(to.x - expected.x, to.z - expected.z);
    if (glm::length(way) < 1e-3f) return {};
    way = glm::normalize(way);
    glm::vec2 push = way;
    for (const SeenCrate& c : seen.crates) {
        const glm::vec2 off(expected.x - c.position.x, expected.z - c.position.z);
        const float r = glm::length(off);
        if (r >= CrateClearance || r < 1e-3f || glm::dot(-off, way) <= 0.0f || FlatDistance(c.position, to) < 0.5f) continue;
        glm::vec2 round(-way.y, way.x);
        if (glm::dot(round, off) < 0.0f) round = -round;
        push += (off / r + round) * (CrateClearance - r) / CrateClearance;
    }
    if (seen.time <= sidestepUntil_) push = sidestep_;
    push = glm::normalize(push);
    if (!Blocked(scene, seen, expected, push, boat)) return push;
    // Along the edge, on the side nearer the wanted way.
    for (int k = 1; k <= 5; ++k)
        for (float side : {1.0f, -1.0f}) {
            const glm::vec2 turned = Turned(push, side * static_cast<float>(k) * Pi / 6.0f);
            if (!Blocked(scene, seen, expected, turned, boat)) return turned;
        }
    return {};
}

glm::vec2 Novice::Wander(const Sight& seen, double now) {
    if (seen.stage && FlatDistance(seen.self, seen.stage->Node().Position()) > MiddleReach) {
        const glm::vec3 middle = seen.stage->Node().Position();
        return glm::normalize(glm::vec2(middle.x - seen.self.x, middle.z - seen.self.z));
    }
    if (now >= wanderUntil_) {
        const float angle = std::uniform_real_distribution<float>(-Pi, Pi)(random_);
        wander_ = {std::cos(angle), std::sin(angle)};
        wanderUntil_ = now + StrollSeconds;
    }
    return wander_;
}

glm::vec2 Novice::Decide(const engine::Scene& scene, const Sight& seen, double now) {
    std::erase_if(skipped_, [now](const Skipped& s) { return !s.brick || s.until <= now; });
    // Stuck: pushing for a while and hardly moving, so it steps aside for a moment (but not
    // while it stands at a boat, held by its border as the stack goes aboard).
    const bool atBoat = std::any_of(boats_.begin(), boats_.end(), [&](const KnownBoat& k) { return InBerth(k, seen.self); });
    if (glm::length(intent_) < 0.5f || atBoat || FlatDistance(seen.self, stuckFrom_) > StuckDistance) {
        stuckFrom_ = seen.self;
        stuckSince_ = now;
    } else if (now - stuckSince_ > StuckSeconds) {
        const float side = std::uniform_int_distribution<int>(0, 1)(random_) ? 1.0f : -1.0f;
        sidestep_ = glm::vec2(-intent_.y, intent_.x) * side;
        sidestepUntil_ = seen.time + SidestepSeconds;
        stuckSince_ = now;
    }

    // At a boat with bricks on its back it stays until the stack has gone aboard.
    if (seen.carried > 0)
        for (const KnownBoat& k : boats_)
            if (k.boat && k.free && k.stage == seen.stage && InBerth(k, seen.self)) return Walk(scene, seen, k.position, &k);

    const SeenBrick* brick = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const SeenBrick& b : seen.bricks) {
        if (!b.brick || std::any_of(skipped_.begin(), skipped_.end(), [&](const Skipped& s) { return s.brick == b.brick; }))
            continue;
        const float d = FlatDistance(seen.self, b.position);
        if (d < nearest && !NearEdge(scene, seen, b.position)) brick = &b, nearest = d;
    }
    if (brick && brick->brick != chased_) {
        chased_ = brick->brick;
        chasedSince_ = now;
    } else if (brick && now - chasedSince_ > ChaseSeconds) {
        skipped_.push_back({chased_, now + SkipSeconds});
        chased_ = nullptr;
        brick = nullptr;
    }

    if (!brick && seen.carried > 0) {
        const KnownBoat* best = nullptr;
        for (const KnownBoat& k : boats_) {
            if (!k.boat || !k.free || !k.stage || k.stage != seen.stage) continue;
            if (!best || k.rate > best->rate ||
                (k.rate == best->rate && FlatDistance(seen.self, k.position) < FlatDistance(seen.self, best->position)))
                best = &k;
        }
        if (best) return Walk(scene, seen, best->position, best);
    }
    if (brick) return Walk(scene, seen, brick->position, nullptr);

    const SeenCrate* crate = nullptr;
    nearest = std::numeric_limits<float>::max();
    for (const SeenCrate& c : seen.crates) {
        const float d = FlatDistance(seen.self, c.position);
        if (d < nearest) crate = &c, nearest = d;
    }
    if (crate) {
        // Beside it the thumb comes off, which drops the bomb when it is back; a thumb already
        // off is pushed at the crate first, as only letting go drops it. Otherwise the player
        // waits there for the bomb or the bricks.
        if (nearest < ReleaseDistance) {
            if (!crate->spawned || !seen.bombReady) return {};
            if (glm::length(intent_) > 0.5f) {
                restUntil_ = now + ReleaseSeconds;
                return {};
            }
        }
        return Walk(scene, seen, crate->position, nullptr);
    }
    const glm::vec2 stroll = Wander(seen, now);
    return Walk(scene, seen, seen.self + glm::vec3(stroll.x, 0.0f, stroll.y) * MiddleReach, nullptr);
}

void Novice::Aim(double dt) {
    // An Ornstein-Uhlenbeck drift: it keeps its spread at any frame rate.
    const double decay = std::exp(-dt / AimTauSeconds);
    const float sigma = AimSigmaDegrees * Pi / 180.0f;
    aimError_ = static_cast<float>(aimError_ * decay + sigma * std::sqrt(1.0 - decay * decay) * normal_(random_));
}

void Novice::Press(engine::Input& input, double now, double dt, glm::vec2 stick) {
    input.SetStick(stick);
    pushes_.push_back({now, static_cast<float>(dt), stick});
    while (!pushes_.empty() && pushes_.front().time < now - 2.0 * ReactionSeconds) pushes_.pop_front();
}

void Novice::Steer(const engine::Scene& scene, engine::Input& input) {
    const double now = scene.GetClock().time;
    const double dt = now - lastSteer_;
    lastSteer_ = now;
    sights_.push_back(Look(scene));
    // Keep the newest picture at least the reaction time old, and what came after it.
    while (sights_.size() > 1 && sights_[1].time <= now - ReactionSeconds + 1e-9) sights_.pop_front();
    if (dt > 0.0) Aim(dt);
    const Sight& seen = sights_.front();
    if (!seen.valid || seen.time > now - ReactionSeconds + 1e-9 || now < restUntil_) {
        Press(input, now, dt, glm::vec2(0.0f));
        return;
    }
    if (now - lastDecision_ >= DecisionSeconds - 1e-9) {
        lastDecision_ = now;
        intent_ = Decide(scene, seen, now);
    }
    Press(input, now, dt, glm::length(intent_) < 0.5f ? glm::vec2(0.0f) : Turned(intent_, aimError_));
}
