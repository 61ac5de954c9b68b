#include "engine/navigation/NavMeshCrowd.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshRegions.h"

namespace engine {

namespace {

// Agents and obstacles together: a level has two or three agents and rarely a dozen crates
// shown at once. Detour scans every slot several times a frame, so room to spare costs. The
// last slots are kept for agents: a crate too many is only not avoided, an agent too many
// could not walk at all.
constexpr int kCapacity = 32;
constexpr int kAgentSlots = 8;
constexpr int kQueryNodes = 2048;
constexpr int kMaxCorners = 32;
// A node further than this from where the crowd left it was moved by someone else.
constexpr float kMovedElsewhere = 1e-3f;

glm::vec3 Vec(const float* v) { return {v[0], v[1], v[2]}; }

bool Pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = agent.acceleration;
    p.maxSpeed = agent.speed;
    // Two or three agents among a few crates on a small island: what is more than six radii
    // away can wait until they come nearer. The paths are short and cross few polygons, so the
    // corridor's topology check keeps them straight enough without a visibility shortcut
    // every frame.
    p.collisionQueryRange = agent.radius * 6.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_TOPO;
    return p;
}

// Caps the speed so that, decelerating at the agent's acceleration, it comes to rest at the
// stopping distance.
float BrakedSpeed(const NavMeshAgent& agent, float remaining) {
    if (!std::isfinite(remaining)) return agent.speed;
    const float room = remaining - agent.stoppingDistance;
    if (room <= 0) return 0.0f;
    return std::min(agent.speed, std::sqrt(2.0f * agent.acceleration * room));
}

// Turns the node about +y toward where it walks, at most at the agent's angular speed.
void Turn(NavMeshAgent& agent, glm::vec3 velocity, float dt) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < 1e-6f) return;
    const glm::vec3 forward = agent.Node().Forward();
    const float current = std::atan2(forward.x, forward.z);
    float delta = std::atan2(velocity.x, velocity.z) - current;
    delta = std::remainder(delta, 2.0f * glm::pi<float>());
    const float maxStep = glm::radians(agent.angularSpeed) * dt;
    const float step = std::clamp(delta, -maxStep, maxStep);
    agent.Node().SetRotation(glm::angleAxis(current + step, glm::vec3(0, 1, 0)));
}

}  // namespace

std::unique_ptr<NavMeshCrowd> NavMeshCrowd::Create(dtNavMesh& mesh, const NavMeshRegions& regions,
                                                   const NavMeshBuildSettings& settings) {
    std::unique_ptr<NavMeshCrowd> crowd(new NavMeshCrowd(regions, settings));
    crowd->crowd_.reset(dtAllocCrowd());
    crowd->query_.reset(dtAllocNavMeshQuery());
    // The radius only sizes the crowd's proximity grid and its own placement searches. Cells
    // twice the agent's size cut the cells each neighbour search visits to a third, and change
    // nothing found: neighbours are ranked by distance; a walking agent is only ever placed from
    // a point on the mesh, whose own polygon every box round it finds first; an obstacle's
    // placement is replaced by its node's position before every step.
    const float gridRadius = 2.0f * std::max(settings.agentRadius, settings.cellSize);
    if (!crowd->crowd_ || !crowd->query_ || !crowd->crowd_->init(kCapacity, gridRadius, &mesh) ||
        dtStatusFailed(crowd->query_->init(&mesh, kQueryNodes))) {
        LogWarning("navigation: Detour could not make a crowd for the mesh");
        return nullptr;
    }
    // Detour's default sampling (two rings of seven directions refined five times, 75
    // velocities an agent each frame) is sized for crowds that press on one another. A few
    // agents steering round crates need one ring of five, refined as often (so they still come
    // to rest on a point at the shore): 30.
    dtObstacleAvoidanceParams avoidance = *crowd->crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 1;
    avoidance.adaptiveDepth = 5;
    crowd->crowd_->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

void NavMeshCrowd::Join(NavMeshAgent& agent) {
    const glm::vec3 at = agent.Node().Position();
    const glm::vec3 reach = StandingReach(settings_);
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(&at.x, &reach.x, crowd_->getFilter(0), &ref, nearest);
    if (!ref) return;  // not near the mesh (yet): tried again next frame
    const dtCrowdAgentParams params = ParamsOf(agent);
    const int index = crowd_->addAgent(nearest, &params);
    if (index < 0) {
        WarnFull(agent.Owner().Path() + " cannot walk");
        return;
    }
    agent.crowdIndex_ = index;
    agent.placedAt_ = at;
    agent.velocity_ = glm::vec3(0.0f);
    RequestMove(agent);
}

void NavMeshCrowd::Leave(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.velocity_ = glm::vec3(0.0f);
}

bool NavMeshCrowd::RequestMove(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0 || !agent.destination_) return false;
    agent.remaining_ = NavMeshAgent::kUnknown;
    // The target is the point of the agent's own island nearest to the destination, so that
    // one in the sea or on another island leads as near to it as the agent can walk.
    const int region = regions_.RegionOf(crowd_->getAgent(agent.crowdIndex_)->corridor.getFirstPoly());
    glm::vec3 target;
    const dtPolyRef ref = regions_.Nearest(*query_, *crowd_->getFilter(0), region, *agent.destination_, target);
    if (!ref) {
        const float still[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(agent.crowdIndex_, still);
        return false;
    }
    return crowd_->requestMoveTarget(agent.crowdIndex_, ref, &target.x);
}

void NavMeshCrowd::Join(NavMeshObstacle& obstacle) {
    if (obstacles_ >= kCapacity - kAgentSlots) {
        WarnFull(obstacle.Owner().Path() + " is not avoided");
        return;
    }
    dtCrowdAgentParams params{};
    params.radius = obstacle.radius;
    params.height = settings_.agentHeight;
    params.collisionQueryRange = std::max(obstacle.radius, settings_.cellSize);
    params.pathOptimizationRange = params.collisionQueryRange;
    const glm::vec3 at = obstacle.Node().Position();
    const int index = crowd_->addAgent(&at.x, &params);
    if (index < 0) {
        WarnFull(obstacle.Owner().Path() + " is not avoided");
        return;
    }
    // Not walking: the crowd neither steers nor moves it, yet lists it among neighbours.
    dtCrowdAgent& ag = *crowd_->getEditableAgent(index);
    ag.state = DT_CROWDAGENT_STATE_INVALID;
    obstacle.crowdIndex_ = index;
    ++obstacles_;
}

void NavMeshCrowd::WarnFull(const std::string& what) {
    if (!fullWarned_) LogWarning("navigation: the crowd is full, " + what);
    fullWarned_ = true;
}

void NavMeshCrowd::Leave(NavMeshObstacle& obstacle) {
    if (obstacle.crowdIndex_ < 0) return;
    crowd_->removeAgent(obstacle.crowdIndex_);
    obstacle.crowdIndex_ = -1;
    --obstacles_;
}

void NavMeshCrowd::Step(float dt, const std::vector<Ref<NavMeshAgent>>& agents,
                        const std::vector<Ref<NavMeshObstacle>>& obstacles) {
    for (const Ref<NavMeshObstacle>& ref : obstacles) {
        NavMeshObstacle* obstacle = ref.Get();
        if (!obstacle || obstacle->crowdIndex_ < 0) continue;
        dtCrowdAgent& ag = *crowd_->getEditableAgent(obstacle->crowdIndex_);
        const glm::vec3 at = obstacle->Node().Position();
        std::copy(&at.x, &at.x + 3, ag.npos);
        ag.params.radius = obstacle->radius;
    }
    for (const Ref<NavMeshAgent>& ref : agents) {
        NavMeshAgent* agent = ref.Get();
        if (!agent) continue;
        if (agent->crowdIndex_ >= 0) {
            const glm::vec3 d = agent->Node().Position() - agent->placedAt_;
            if (glm::dot(d, d) > kMovedElsewhere * kMovedElsewhere) Leave(*agent);
        }
        if (agent->crowdIndex_ < 0) Join(*agent);
        if (agent->crowdIndex_ < 0) continue;
        dtCrowdAgentParams params = ParamsOf(*agent);
        params.maxSpeed = BrakedSpeed(*agent, agent->remaining_);
        if (!AnyoneNear(agent->crowdIndex_, agents, obstacles)) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        crowd_->updateAgentParameters(agent->crowdIndex_, &params);
    }
    const auto start = measuring_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    crowd_->update(dt, nullptr);
    if (measuring_) measuredSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const Ref<NavMeshAgent>& ref : agents)
        if (NavMeshAgent* agent = ref.Get(); agent && agent->crowdIndex_ >= 0) Follow(*agent, dt);
}

// Whether the agent has a neighbour: Detour lists those whose centre lies within its
// collision range. With none, the avoidance would sample its velocities against the walls
// alone, which the corridor already keeps it off; the velocity it wants is then its best.
bool NavMeshCrowd::AnyoneNear(int index, const std::vector<Ref<NavMeshAgent>>& agents,
                              const std::vector<Ref<NavMeshObstacle>>& obstacles) {
    const dtCrowdAgent& self = *crowd_->getAgent(index);
    const auto near = [&](int other) {
        if (other < 0 || other == index) return false;
        const dtCrowdAgent& ag = *crowd_->getAgent(other);
        const float dx = ag.npos[0] - self.npos[0], dz = ag.npos[2] - self.npos[2];
        return dx * dx + dz * dz <= self.params.collisionQueryRange * self.params.collisionQueryRange;
    };
    for (const Ref<NavMeshAgent>& agent : agents)
        if (agent && near(agent->crowdIndex_)) return true;
    for (const Ref<NavMeshObstacle>& obstacle : obstacles)
        if (obstacle && near(obstacle->crowdIndex_)) return true;
    return false;
}

void NavMeshCrowd::Follow(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
    agent.Node().SetPosition(Vec(ag.npos));
    agent.placedAt_ = agent.Node().Position();
    agent.velocity_ = Vec(ag.vel);
    Turn(agent, agent.velocity_, dt);
    agent.remaining_ = Remaining(agent);
}

float NavMeshCrowd::Remaining(const NavMeshAgent& agent) {
    if (!agent.destination_) return 0.0f;
    dtCrowdAgent& ag = *crowd_->getEditableAgent(agent.crowdIndex_);
    // A replan keeps walking the path it has; a first plan has none yet.
    const bool walkable = ag.targetState == DT_CROWDAGENT_TARGET_VALID || (Pending(ag) && ag.targetReplan);
    if (!walkable) return NavMeshAgent::kUnknown;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    const int count = ag.corridor.findCorners(corners, flags, polys, kMaxCorners, query_.get(), crowd_->getFilter(0));
    float length = 0.0f;
    glm::vec3 from = Vec(ag.npos);
    for (int i = 0; i < count; ++i) {
        length += glm::distance(from, Vec(&corners[i * 3]));
        from = Vec(&corners[i * 3]);
    }
    // Past the corners looked at, the straight line to the end is the best estimate.
    if (count == kMaxCorners && !(flags[count - 1] & DT_STRAIGHTPATH_END))
        length += glm::distance(from, Vec(ag.corridor.getTarget()));
    return length;
}

bool NavMeshCrowd::PathPending(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !agent.destination_) return false;
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
    return Pending(ag) && !ag.targetReplan;
}

bool NavMeshCrowd::HasPath(const NavMeshAgent& agent) const {
    if (agent.crowdIndex_ < 0 || !agent.destination_) return false;
    const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
    return ag.targetState == DT_CROWDAGENT_TARGET_VALID || (Pending(ag) && ag.targetReplan);
}

}  // namespace engine
