/*
 * Builds a whole match in code, without a level file: islands, boats, crates, camera and the
 * GameLoopManager that ties them together. BuildLevel fills the components' fields by name through
 * SetField and must run before a test uses the pointers below, which are null until then. Tests
 * then read the game's progress from loop, stages and ends, and use Arrive to move a character one
 * stage on without playing its jump.
 */
#pragma once
#include "CharacterFixture.h"

#include <memory>

#include "game/ai/StandartEnemy.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/CrateManager.h"
#include "game/match/GameLoopManager.h"
#include "game/match/SimpleFollowCamera.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace gametest {

inline void BuildEnemy(engine::GameObject& o) {
    o.AddComponent<engine::Animator>(CharacterParameters());
    o.AddComponent<BrickCollecter>();
    o.AddComponent<StandartEnemy>();
}

// A level of `stageCount` islands along +z, 40 units apart, each with a 3 x 2 grid and (but
// the last) two boats whose sail ends at the next island.
class Match : public Characters {
protected:
    // Meant to run once per test: stages is appended to and never cleared, so a second call would
    // put its islands after the first ones.
    void BuildLevel(int stageCount) {
        engine::GameObject& crateManagerObject = Object("Crates");
        crateManager = &crateManagerObject.AddComponent<CrateManager>();
        // The cast makes the value a pointer to the engine::Template base; without it SetField
        // would be handed a CodeTemplate pointer.
        SetField(*crateManager, "crateTemplate", static_cast<const engine::Template*>(&crateTemplate));
        engine::GameObject& cameraObject = Object("Camera");
        camera = &cameraObject.AddComponent<SimpleFollowCamera>();
        SetField(*camera, "offset", glm::vec3(0, 10, -8));

        std::vector<engine::GameObject*> stageObjects;
        for (int s = 0; s < stageCount; ++s) {
            const float z = 40.0f * s;
            engine::GameObject& island = Ground(1.0f, {30, 1, 20}, {0, 0, z});
            engine::GameObject& stageObject = Object("Stage" + std::to_string(s), {0, 1, z});
            Stage& stage = stageObject.AddComponent<Stage>();
            SetField(stage, "_col", &island);
            stage.CreateGrid();
            // The last island gets no boats, since there is no island after it to sail to.
            if (s + 1 < stageCount) {
                std::vector<engine::GameObject*> boats = {&MakeBoat(s, -6), &MakeBoat(s, 6)};
                SetField(stage, "_boats", boats);
            }
            stages.push_back(&stage);
            stageObjects.push_back(&stageObject);
        }
        engine::GameObject& loopObject = Object("GameLoop");
        loop = &loopObject.AddComponent<GameLoopManager>();
        // The loop is given the stage objects, while the fixture's own list holds their Stage
        // components; both use the same indices.
        SetField(*loop, "stages", stageObjects);
        SetField(*loop, "playerTemplate", static_cast<const engine::Template*>(&playerTemplate));
        SetField(*loop, "enemyTemplate", static_cast<const engine::Template*>(&enemyTemplate));
        SetField(*loop, "_crateManager", &crateManagerObject);
        SetField(*loop, "_followCamera", &cameraObject);
        SetField(*loop, "enemyKeys", std::vector<int>{static_cast<int>(engine::KeyCode::Alpha1),
                                                      static_cast<int>(engine::KeyCode::Alpha2)});
        // Each ending is appended, so a match that ended twice would show as two entries instead
        // of overwriting the first.
        loop->OnGameEnd.Add([this](bool isWin) { ends.push_back(isWin); });
    }

    // A boat at the south shore of stage s, sailing to the north shore of the island after.
    engine::GameObject& MakeBoat(int s, float x) {
        const float z = 40.0f * s;
        engine::GameObject& root = Object("Boat", {x, 1, z + 11});
        engine::GameObject& model = Object("Model", {x, 0.5f, z + 12}, &root.Node());
        // Three groups of four give 12 pieces, each switched off at the start; the groups
        // themselves stay active.
        for (int g = 0; g < 3; ++g) {
            engine::GameObject& group = Object("Group", model.Node().Position(), &model.Node());
            for (int c = 0; c < 4; ++c) Object("Piece", model.Node().Position(), &group.Node()).SetActive(false);
        }
        engine::GameObject& end = Object("End", {x, 0.5f, z + 28}, &root.Node());
        // For s = 0 the boat stands at z = 11, its sail ends at 28 and the character lands at 32.
        // The next island is centred on 40 and 20 deep, so it begins at 30 and the landing is 2
        // units inside its shore.
        engine::GameObject& land = Object("Land", {x, 1, z + 32}, &root.Node());
        Boat& boat = root.AddComponent<Boat>();
        SetField(boat, "boatObject", &model);
        SetField(boat, "endPoint", &end);
        SetField(boat, "endPointPlayer", &land);
        return root;
    }

    // The index is not checked, so the loop must already have made its characters.
    CharacterBase& Character(size_t i) { return *loop->_characters[i]; }
    // What a character's jump off a boat does at its end.
    static void Arrive(CharacterBase& c) {
        // The stage number goes up before the event, so listeners see the stage the character has
        // arrived on.
        ++c.stageID;
        c.OnStageChange.Raise(c);
    }

    // The templates are members because BuildLevel hands out their addresses; as locals there they
    // would be gone when the loop makes its characters.
    CodeTemplate playerTemplate{"Player", BuildPlayer};
    CodeTemplate enemyTemplate{"Enemy", BuildEnemy};
    CodeTemplate crateTemplate{"Crate", [](engine::GameObject& o) { o.AddComponent<BrickCrate>(); }};
    CrateManager* crateManager = nullptr;
    SimpleFollowCamera* camera = nullptr;
    GameLoopManager* loop = nullptr;
    std::vector<Stage*> stages;
    std::vector<bool> ends;
};

}  // namespace gametest
