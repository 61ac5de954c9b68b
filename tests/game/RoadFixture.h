#pragma once
#include "BrickFixture.h"
#include "CharacterFixture.h"

#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/CrateManager.h"
#include "game/stages/Boat.h"

namespace gametest {

// A small island for the roads of bricks and characters: ground tagged as such with its top
// at height 1, the sea's volume below, the game state (for haptics), a crate manager whose
// template holds the given bricks, and boats built in code as the level's are.
class Roads : public Characters {
protected:
    Roads() {
        engine::GameObject& ground = Ground(1.0f, {40, 1, 40});
        ground.SetTag(std::string(Tags::Ground));
        engine::GameObject& sea = Object("Sea", {0, -10, 0});
        sea.SetTag(std::string(Tags::Sea));
        auto& volume = sea.AddComponent<engine::BoxCollider>();
        volume.size = {400, 4, 400};
        volume.isTrigger = true;
        Object("Managers").AddComponent<GameManager>();
        engine::GameObject& crates = Object("Crates");
        manager = &crates.AddComponent<CrateManager>();
        SetField(*manager, "crateTemplate", static_cast<const engine::Template*>(&crateTemplate));
    }

    // The player as its template builds it, with its stack's container on the back (named for
    // the player, as the light pulse of a brick leaving it expects) and the volume through which
    // it meets bricks and boats.
    PlayerControl& Walker(glm::vec3 at) {
        PlayerControl& player = Player(at);
        player.Owner().SetTag(std::string(Tags::Player));
        engine::GameObject& container = Object("PlayerStack", {}, &player.Node());
        container.Node().SetLocalPosition({0, 1, -0.45f});
        container.Node().SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        SetField(*player._collector, "_brickContainer", &container);
        SetField(*player._collector, "_brickOffset", 0.35f);
        engine::GameObject& reach = Object("Reach", {}, &player.Node());
        reach.Node().SetLocalPosition({0, 0, 0});
        reach.SetTag(std::string(Tags::Player));
        auto& sphere = reach.AddComponent<engine::SphereCollider>();
        sphere.center = {0, 0.6f, 0};
        sphere.radius = 0.9f;
        sphere.isTrigger = true;
        return player;
    }

    // A boat lying off the shore along +z from `at`, with three colour groups of `children`
    // each (brick slots, then the finishing piece), sailing 20 units on.
    Boat& MakeBoat(glm::vec3 at, int children = 4) {
        engine::GameObject& root = Object("Boat", at);
        root.SetTag(std::string(Tags::Boat));
        auto& volume = root.AddComponent<engine::BoxCollider>();
        volume.center = {0, 1, 0};
        volume.size = {4, 2, 3};
        volume.isTrigger = true;
        engine::GameObject& model = Object("Model", at + glm::vec3(0, -0.5f, 3), &root.Node());
        for (const char* color : {"Red", "Orange", "Blue"}) {
            engine::GameObject& group = Object(color, model.Node().Position(), &model.Node());
            engine::AnimatorController sail;
            sail.parameters = {{"Sail", engine::ParameterKind::Trigger}};
            sail.states = {{"Idle", "", true}};
            group.AddComponent<engine::Animator>(sail);
            for (int c = 0; c < children; ++c)
                Object(c + 1 < children ? "Piece" + std::to_string(c) : "Finish", model.Node().Position(), &group.Node())
                    .SetActive(false);
        }
        engine::GameObject& preview = Object("Preview", model.Node().Position(), &root.Node());
        engine::GameObject& construct = Object("Construct", at, &root.Node());
        construct.AddComponent<engine::ParticleSystem>();
        engine::GameObject& end = Object("End", at + glm::vec3(0, -0.5f, 20), &root.Node());
        engine::GameObject& land = Object("Land", at + glm::vec3(0, 0, 26), &root.Node());
        engine::GameObject& border = Object("Border", at + glm::vec3(0, 1, 1.5f), &root.Node());
        border.AddComponent<engine::BoxCollider>().size = {4, 2, 0.4f};
        Boat& boat = root.AddComponent<Boat>();
        SetField(boat, "boatObject", &model);
        SetField(boat, "_constructParticle", &construct);
        SetField(boat, "endPoint", &end);
        SetField(boat, "endPointPlayer", &land);
        SetField(boat, "boatPreview", &preview);
        SetField(boat, "borders", std::vector<engine::GameObject*>{&border});
        return boat;
    }

    static engine::Transform& Group(Boat& boat, int color) {
        return *boat.Node().Owner().GetScene().Find("Boat/Model")->Node().Children()[color];
    }
    // The shown pieces of a group, by index.
    static std::vector<int> Shown(Boat& boat, int color) {
        std::vector<int> shown;
        const auto& pieces = Group(boat, color).Children();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i]->Owner().ActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }

    // The crate's bricks: real ones unless marked fake, in a row on its lid.
    std::vector<bool> crateFakes = {false, false, true};
    CodeTemplate crateTemplate{"Crate", [this](engine::GameObject& o) {
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.center = {0, 0.6f, 0};
        box.size = {1.6f, 1.2f, 1.6f};
        engine::GameObject& slots = o.GetScene().CreateObject("Slots", &o.Node());
        slots.Node().SetLocalPosition({0, 1.2f, 0});
        slots.Node().SetLocalScale(glm::vec3(0.5f));
        std::vector<engine::GameObject*> bricks;
        for (size_t i = 0; i < crateFakes.size(); ++i) {
            const glm::vec3 at(static_cast<float>(i) - 1.0f, 0.5f, 0.0f);
            Brick& brick = crateFakes[i] ? static_cast<Brick&>(MakeBrick<FakeBrick>(o.GetScene(), &slots.Node(), at))
                                         : MakeBrick<RealBrick>(o.GetScene(), &slots.Node(), at);
            bricks.push_back(&brick.Owner());
        }
        auto crate = std::make_unique<BrickCrate>();
        BrickCrate& ref = *crate;
        o.GetScene().AttachPending(o, std::move(crate), BrickCrate::executionOrder);
        SetField(ref, "_bricks", bricks);
        SetField(ref, "_collider", &o);
        o.GetScene().RunCreation(ref);
    }};

    CrateManager* manager = nullptr;
};

}  // namespace gametest
