#pragma once
#include "GameFixture.h"
#include <functional>
#include <memory>
#include <type_traits>
#include "SetField.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/bricks/FakeBrick.h"
#include "game/bricks/RealBrick.h"
#include "game/core/GameColorValues.h"
#include "game/core/Tags.h"
#include "game/match/GameManager.h"

namespace gametest {

// A brick as a crate template builds one: a small box body with a renderer, resting
// kinematic in its slot; a real brick's collider is off while it rests. `authored` fills the
// brick's fields before its creation step, as scene data does.
template <class B>
B& MakeBrick(engine::Scene& scene, engine::Transform* slot, glm::vec3 at = {0, 0, 0}, bool withRenderer = true,
             const std::function<void(B&)>& authored = {}) {
    engine::GameObject& o = scene.CreateObject("Brick", slot);
    o.SetTag(std::string(Tags::Brick));
    o.Node().SetLocalPosition(at);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = {0.6f, 0.3f, 0.3f};
    box.SetEnabled(!std::is_same_v<B, RealBrick>);
    o.AddComponent<engine::Rigidbody>().isKinematic = true;
    if (withRenderer) o.AddComponent<engine::MeshRenderer>().mesh = engine::MeshKind::Brick;
    auto brick = std::make_unique<B>();
    B& ref = *brick;
    scene.AttachPending(o, std::move(brick), B::executionOrder);
    if (authored) authored(ref);
    scene.RunCreation(ref);
    return ref;
}

inline bool Near(glm::vec4 a, glm::vec4 b) { return glm::distance(a, b) < 1e-4f; }
inline bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) { return glm::distance(a, b) < tolerance; }

// Runs routines that belong to no particular game component.
struct Runner : engine::Component {};

// Ground with its top at height 0 and the sea's trigger volume below it, as a stage has them.
class Bricks : public GameScene {
protected:
    Bricks() {
        engine::GameObject& ground = Object("Ground", {0, -0.5f, 0});
        ground.SetTag(std::string(Tags::Ground));
        ground.AddComponent<engine::BoxCollider>().size = {40, 1, 40};
        engine::GameObject& sea = Object("Sea", {0, -20, 0});
        sea.SetTag(std::string(Tags::Sea));
        auto& volume = sea.AddComponent<engine::BoxCollider>();
        volume.size = {400, 10, 400};
        volume.isTrigger = true;
    }

    static glm::vec4 Shown(const Brick& brick) {
        return brick.GetComponent<engine::MeshRenderer>()->material.Color();
    }
    static engine::Rigidbody& Body(const Brick& brick) { return *brick.GetComponent<engine::Rigidbody>(); }
    static engine::Collider& Collider(const Brick& brick) { return *brick.GetComponent<engine::Collider>(); }

    // Counts a brick's homecomings.
    static std::shared_ptr<int> CountPlaced(Brick& brick) {
        auto count = std::make_shared<int>(0);
        brick.OnPlaced.Add([count] { ++*count; });
        return count;
    }
};

}  // namespace gametest
