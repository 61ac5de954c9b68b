#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/ai/StandartEnemy.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/RealBrick.h"
#include "game/characters/PlayerControl.h"
#include "game/match/GameLoopManager.h"
#include "game/stages/Stage.h"

namespace gametest {
namespace {

engine::ComponentTypes AllTypes() {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    return types;
}

// The shipped level, played as the headless program plays it: a tap on the start screen after
// the first frame, then the scripted stick.
class ShippedLevel : public ::testing::Test {
protected:
    ShippedLevel()
        : types(AllTypes()),
          level(engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json", types)),
          services(engine::Database::InMemory()),
          scene(level.Settings()) {
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(level.Builder());
    }

    GameLoopManager& Loop() { return *scene.FindComponent<GameLoopManager>(); }

    void Play(const char* script, int maxFrames) {
        engine::InputScript inputs = engine::InputScript::Parse(script, "script");
        for (int frame = 1; frame <= maxFrames && !end; ++frame) {
            input.BeginFrame();
            inputs.Apply(frame, input);
            scene.Frame(1.0f / 60.0f);
            if (frame == 1) {
                Loop().OnGameEnd.Add([this](bool isWin) { end = isWin; });
                for (auto* button : scene.FindComponents<engine::UIButton>())
                    if (button->fullScreen) button->Click();
            }
            ++frames;
        }
    }

    engine::ComponentTypes types;
    engine::SceneData level;
    engine::Services services;
    engine::Input input;
    engine::Scene scene;
    std::optional<bool> end;
    int frames = 0;
};

TEST_F(ShippedLevel, ThreeStagesWithTheirCharactersAndCrates) {
    Play("", 2);
    GameLoopManager& loop = Loop();
    ASSERT_EQ(loop.stages.size(), 3u);
    EXPECT_EQ(loop._characters.size(), 3u);
    EXPECT_EQ(loop.playerCountInStage, (std::vector<int>{3, 0, 0}));
    for (size_t s = 0; s + 1 < loop.stages.size(); ++s) {
        EXPECT_NE(loop.stages[s]->GetEmptyBoat(), nullptr) << s;
        EXPECT_GT(loop.stages[s + 1]->Node().Position().z, loop.stages[s]->Node().Position().z);
    }
    EXPECT_EQ(loop.stages[0]->GridSize(), 6);
    EXPECT_NE(dynamic_cast<PlayerControl*>(loop._characters[0].Get()), nullptr);
}

TEST_F(ShippedLevel, APlayerWalkedOffTheIslandFallsAndLoses) {
    Play("2 stick -1 0\n", 60 * 20);  // west: nothing stands between the player and the edge
    ASSERT_TRUE(end.has_value()) << "no end after " << frames << " frames";
    EXPECT_FALSE(*end);
    using engine::ProgressionStatus;
    EXPECT_EQ(services.analytics.Events(),
              (std::vector<engine::Analytics::Event>{{ProgressionStatus::Start, "1"}, {ProgressionStatus::Fail, "1"}}));
}

// A brick that comes to rest anywhere on the island must be within an opponent's reach, or
// crates wait for it for ever. Each brick lies at the very edge of stage 0 (its top spans x
// -15..15 and z -10..10 at height 2; the boats lie at the north shore).
TEST_F(ShippedLevel, AnOpponentPicksUpABrickLyingAtTheVeryEdgeOfTheIsland) {
    struct Edge {
        const char* name;
        glm::vec3 brick;
        glm::vec3 from;       // where the opponent starts collecting
        bool mayRollOff = false;  // the brick hangs over the edge: tipped into the sea it goes home
    };
    const Edge edges[] = {
        {"west", {-14.9f, 2.3f, 0.0f}, {-11.0f, 2.0f, 0.0f}},
        {"east", {14.9f, 2.3f, -4.0f}, {11.0f, 2.0f, -4.0f}},
        {"south", {3.0f, 2.3f, -9.9f}, {3.0f, 2.0f, -6.0f}},
        {"south-west corner", {-14.85f, 2.3f, -9.85f}, {-11.0f, 2.0f, -6.0f}},
        {"north shore at a boat", {-9.4f, 2.3f, 9.9f}, {-9.0f, 2.0f, 5.0f}, true},
        {"north shore between boats", {4.5f, 2.3f, 9.9f}, {4.5f, 2.0f, 5.0f}},
        {"north-east corner", {14.85f, 2.3f, 9.85f}, {11.0f, 2.0f, 6.0f}},
    };
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        scene.Load(level.Builder());
        for (int i = 0; i < 2; ++i) scene.Frame(1.0f / 60.0f);
        auto& enemy = dynamic_cast<StandartEnemy&>(*Loop()._characters[1]);
        enemy.GetComponent<engine::NavMeshAgent>()->Warp(edge.from);
        enemy.Node().SetPosition(edge.from);
        // A brick of a crate of the middle island, far from everyone, thrown in the
        // opponent's colour and dropped at the edge.
        Brick* brick = nullptr;
        for (Brick* b : scene.FindComponents<RealBrick>(true))
            if (b->Node().Position().z > 30.0f) brick = b;
        ASSERT_NE(brick, nullptr);
        brick->Explode(brick->Node().Position(), 0.0f, 1.0f, GameColors::Orange);
        brick->Node().SetPosition(edge.brick);
        for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60.0f);
        ASSERT_TRUE(brick->IsCollectible()) << "it landed";
        ASSERT_GT(brick->Node().Position().y, 1.9f) << "it rests on the island";
        bool home = false;
        brick->OnPlaced.Add([&home] { home = true; });

        enemy.EnableCharacter();
        enemy.HitReact();  // a hit sends an opponent to collecting
        enemy.EnableCharacter();
        for (int i = 0; i < 5 * 60 && enemy._collector->BrickCount() == 0 && !home; ++i) scene.Frame(1.0f / 60.0f);
        if (edge.mayRollOff && home) continue;
        EXPECT_EQ(enemy._collector->BrickCount(), 1) << "the opponent stands at (" << enemy.Node().Position().x << ", "
                                                   << enemy.Node().Position().z << ")";
    }
}

}  // namespace
}  // namespace gametest
