#pragma once
#include "MatchFixture.h"

#include <filesystem>
#include <string>

#include "engine/data/SourceFile.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "game/LevelTypes.h"
#include "game/ai/CollectBricks.h"
#include "game/ai/StateName.h"
#include "game/ai/DropBomb.h"
#include "game/ai/MoveRandomOnStage.h"
#include "game/ai/MoveToBoat.h"
#include "game/ai/MoveToCrate.h"
#include "game/ai/MoveToPos.h"
#include "game/ai/SearchCrate.h"
#include "game/bricks/RealBrick.h"

namespace gametest {

// The shipped opponent and crate templates, read once for the whole test program.
inline const engine::Template* ShippedTemplate(const char* name) {
    static engine::ComponentTypes types = [] {
        engine::ComponentTypes t;
        RegisterLevelTypes(t);
        return t;
    }();
    static engine::TemplateLibrary library(types);
    const auto file = std::filesystem::path(BRICKTIDE_ASSET_DIR) / "templates" / (std::string(name) + ".json");
    return library.Load(engine::SourceFile::Named(file));
}

// The shipped crate with a navigation obstacle of the given radius, unless it has one.
class CrateWithObstacle final : public engine::Template {
public:
    explicit CrateWithObstacle(float radius) : radius_(radius) {}
    const std::string& Name() const override { return ShippedTemplate("crate")->Name(); }
    engine::GameObject& Instantiate(engine::Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                                    engine::Transform* parent = nullptr) const override {
        engine::GameObject& crate = ShippedTemplate("crate")->Instantiate(scene, position, rotation, parent);
        if (!crate.GetComponent<engine::NavMeshObstacle>())
            crate.AddComponent<engine::NavMeshObstacle>().radius = radius_;
        return crate;
    }

private:
    float radius_;
};

// The match fixture's islands made walkable, with the shipped opponent and crate, boats that
// take deliveries, crates that agents walk around, and a sea. After BuildArena the first frame has
// run: the player and the opponents stand on stage 0, three crates are shown there, and
// nobody is enabled yet.
class Opponents : public Match {
protected:
    static constexpr float crateRadius = 1.2f;
    CrateWithObstacle crate{crateRadius};

    void BuildArena(int stageCount = 2, const engine::Template* opponent = ShippedTemplate("enemy")) {
        BuildLevel(stageCount);
        SetField(*loop, "enemyTemplate", opponent);
        SetField(*crateManager, "crateTemplate", static_cast<const engine::Template*>(&crate));
        for (engine::BoxCollider* box : scene.FindComponents<engine::BoxCollider>())
            if (box->Owner().Name() == "Ground") box->Owner().AddComponent<engine::NavMeshWalkable>();
        for (Boat* boat : scene.FindComponents<Boat>()) {
            auto& dock = boat->Node().Owner().AddComponent<engine::BoxCollider>();
            dock.isTrigger = true;
            dock.center = {0, 1, 0};
            dock.size = {4, 2, 3};
        }
        // Bricks thrown off an island go home through the sea, as in a level.
        engine::GameObject& sea = Object("Sea", {0, -3, 0});
        sea.SetTag("Sea");
        auto& water = sea.AddComponent<engine::BoxCollider>();
        water.isTrigger = true;
        water.size = {400, 2, 400};
        Object("Navigation").AddComponent<engine::NavMeshSurface>();
        ASSERT_TRUE(scene.System<engine::NavMesh>().Rebuild());
        Step();
    }

    StandartEnemy& Enemy(size_t i = 1) { return dynamic_cast<StandartEnemy&>(Character(i)); }
    static engine::NavMeshAgent& AgentOf(CharacterBase& c) { return *c.GetComponent<engine::NavMeshAgent>(); }
    const char* StateOf(StandartEnemy& e) const { return StateName(e.CurrentState()); }

    // Hides every shown crate of the stage.
    void HideCrates(int stage) {
        while (!crateManager->ActiveCrates(stage).empty())
            crateManager->RemoveActiveCrate(stage, *crateManager->ActiveCrates(stage).front());
    }
    BrickCrate& ShownCrate(int stage, size_t i = 0) { return *crateManager->ActiveCrates(stage)[i]; }
    // Places the character (and its agent, if it walks) at the point.
    static void Place(CharacterBase& c, glm::vec3 at) {
        if (auto* agent = c.GetComponent<engine::NavMeshAgent>(); agent && agent->IsActiveAndEnabled())
            agent->Warp(at);
        else
            c.Node().SetPosition(at);
    }
    // A loose brick lying at the point (a collider, no body), of that colour, collectible or not.
    RealBrick& LooseBrick(glm::vec3 at, GameColors color = GameColors::Orange, bool collectible = true) {
        engine::GameObject& o = Object("Brick", at);
        o.AddComponent<engine::BoxCollider>().size = glm::vec3(0.5f);
        RealBrick& brick = o.AddComponent<RealBrick>();
        SetField(brick, "_brickGameColor", color);
        SetField(brick, "_isCollectible", collectible);
        return brick;
    }
    // A stand-in brick on the character's back.
    engine::GameObject& Carry(CharacterBase& c) {
        return Object("Carried", glm::vec3(0.0f), c._collector->BrickContainer());
    }
};

}  // namespace gametest
