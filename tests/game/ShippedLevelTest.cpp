#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/core/Timer.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/ai/RouteEnemy.h"
#include "game/ai/StandartEnemy.h"
#include "game/bombs/Bomb.h"
#include "game/bombs/Bomber.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/BrickCrate.h"
#include "game/bricks/RealBrick.h"
#include "game/characters/PlayerControl.h"
#include "engine/ui/UIText.h"
#include "game/match/GameLoopManager.h"
#include "game/match/UIManager.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace gametest {
namespace {

// The shipped level, played as the headless program plays it: a tap on the start screen after
// the first frame, then the scripted stick.
class ShippedLevel : public ::testing::Test {
protected:
    explicit ShippedLevel(const char* file = "level.json")
        : types(LevelTypes()),
          level(engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / file, types)),
          services(engine::Database::InMemory()),
          scene(level.Settings()) {
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(level.Builder());
    }

    GameLoopManager& Loop() { return *scene.FindComponent<GameLoopManager>(); }
    // Frames with no input, after Play has started the match.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            input.BeginFrame();
            scene.Frame(1.0f / 60.0f);
        }
    }

    // The script's frames count from this call; the first call taps the start screen.
    void Play(const char* script, int maxFrames) {
        engine::InputScript inputs = engine::InputScript::Parse(script, "script");
        const bool first = frames == 0;
        for (int frame = 1; frame <= maxFrames && !end; ++frame) {
            input.BeginFrame();
            inputs.Apply(frame, input);
            scene.Frame(1.0f / 60.0f);
            if (first && frame == 1) {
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

// The bomb goes with the lift of the thumb, not with its return to the centre.
TEST_F(ShippedLevel, AThumbHeldAtTheCentreDropsNothingAndItsLiftDropsOne) {
    // Short enough that no opponent's blast stops the player before the lift.
    Play("2 stick 1 0\n30 stick 0 0\n", 150);
    const CharacterBase& player = *Loop()._characters[0];
    EXPECT_EQ(player.bombs, 0) << "the thumb came back to the centre and stayed down for 2 s";
    Play("1 release\n", 120);
    EXPECT_EQ(player.bombs, 1) << "lifting the thumb lets the bomb go";
}

// A brick that comes to rest anywhere on the island must be within an opponent's reach, or
// crates wait for it for ever. Each brick lies at the very edge of stage 0 (its top spans x
// -15..15 and z -10..10 at height 2; the boats lie at the north shore).
TEST_F(ShippedLevel, AnOpponentPicksUpABrickLyingAtTheVeryEdgeOfTheIsland) {
    struct Edge {
        const char* name;
        glm::vec3 brick;
        glm::vec3 from;       // where the opponent starts collecting
        bool atBoat = false;  // the opponent stands in the boat's volume as it picks the brick up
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
        if (edge.atBoat) {
            // ...so it hands the brick on at once: the brick flies to a piece below the shore
            // and goes home from there, which is no loss.
            EXPECT_TRUE(home || enemy._collector->BrickCount() == 1);
            for (int i = 0; i < 3 * 60 && !home; ++i) scene.Frame(1.0f / 60.0f);
            EXPECT_TRUE(home) << "built in";
            scene.Frame(1.0f / 60.0f);  // the boat shows the piece once the brick's flight is over
            EXPECT_EQ(scene.Find("Stages/Stage0/Boats/Boat0")->GetComponent<Boat>()->GetSuccessRate(1), 1);
            continue;
        }
        EXPECT_EQ(enemy._collector->BrickCount(), 1) << "the opponent stands at (" << enemy.Node().Position().x << ", "
                                                   << enemy.Node().Position().z << ")";
    }
}

struct RouteOpponentsLevel : ShippedLevel {
    RouteOpponentsLevel() : ShippedLevel("route-opponents.json") {}
};

TEST_F(RouteOpponentsLevel, BothOpponentsFollowRoutes) {
    Play("", 2);
    ASSERT_EQ(Loop()._characters.size(), 3u);
    for (size_t i = 1; i < 3; ++i) EXPECT_NE(dynamic_cast<RouteEnemy*>(Loop()._characters[i].Get()), nullptr) << i;
}

TEST_F(ShippedLevel, TheStandardLevelKeepsTheStandardOpponents) {
    Play("", 2);
    for (size_t i = 1; i < 3; ++i) EXPECT_NE(dynamic_cast<StandartEnemy*>(Loop()._characters[i].Get()), nullptr) << i;
}

// The first levels have a kerb along every shore; from the fifth on the shores are open.
struct OpenShoreLevel : ShippedLevel {
    OpenShoreLevel() : ShippedLevel("05-three-steps.json") {}
};

TEST_F(OpenShoreLevel, AFallSaysWhyTheLevelFailed) {
    Play("2 stick -1 0\n", 60 * 20);
    ASSERT_EQ(end, std::optional<bool>(false));
    ASSERT_NE(UIManager::instance, nullptr);
    EXPECT_EQ(UIManager::instance->levelFailedText->text, "Level 1 Failed");
    EXPECT_EQ(UIManager::instance->failReasonText->text, "You fell into the sea");
    EXPECT_TRUE(UIManager::instance->failReasonText->Owner().ActiveInHierarchy());
}

struct ThrownBombsLevel : ShippedLevel {
    ThrownBombsLevel() : ShippedLevel("thrown-bombs.json") {}
};

// Loose bricks where the first island's catapult lands its bomb are scattered by the throw.
TEST_F(ThrownBombsLevel, TheCatapultsBombScattersTheBricksWhereItLands) {
    Play("", 2);
    Loop().activateCharacters(false);  // nobody walks off with the bricks
    for (engine::Timer* timer : scene.FindComponents<engine::Timer>()) timer->StopTimer();
    Run(60);  // the crates show their bricks
    BrickCrate* crate = nullptr;
    for (BrickCrate* c : scene.FindComponents<BrickCrate>())
        if (c->isSpawned && c->stageID == 0) crate = c;
    ASSERT_NE(crate, nullptr);
    crate->Explode(crate->Node().Position(), 6.0f, 4.0f, GameColors::Gray);
    Run(180);

    Bomber& bomber = *scene.Find("Hazards/Catapult0/Bomber")->GetComponent<Bomber>();
    const glm::vec3 from = bomber.Node().Position();
    const glm::vec3 landing(from.x + 11.0f, 2.15f, from.z);  // thrown 11 along +x
    std::vector<Brick*> loose;
    for (Brick* brick : scene.FindComponents<Brick>()) {
        if (brick->Node().Parent()) continue;
        auto* body = brick->GetComponent<engine::Rigidbody>();
        const float k = static_cast<float>(loose.size());
        brick->Node().SetPosition(landing + glm::vec3(std::cos(k) * 1.5f, 0.0f, std::sin(k) * 1.5f));
        body->SetVelocity(glm::vec3(0.0f));
        loose.push_back(brick);
    }
    ASSERT_GE(loose.size(), 3u);
    Run(30);
    std::vector<glm::vec3> before;
    for (Brick* brick : loose) before.push_back(brick->Node().Position());
    bomber.StartThrowing();
    ASSERT_FALSE(bomber.CanThrow());
    Run(120);
    int scattered = 0;
    for (size_t i = 0; i < loose.size(); ++i) scattered += glm::distance(loose[i]->Node().Position(), before[i]) > 1.0f;
    EXPECT_GE(scattered, static_cast<int>(loose.size()) - 1) << "of " << loose.size();
}

TEST_F(ThrownBombsLevel, RunningOntoThePadLaysItsGreyBombThere) {
    Play("", 2);
    Bomb& bomb = *scene.Find("Hazards/BombPad0/Bomb")->GetComponent<Bomb>();
    EXPECT_EQ(bomb.PlayerColor, GameColors::Gray);
    EXPECT_TRUE(bomb.CanDrop());
    const glm::vec3 pad = scene.Find("Hazards/BombPad0")->Node().Position();
    Loop()._characters[0]->Node().SetPosition(pad + glm::vec3(0, 0.1f, 0));
    Run(3);
    EXPECT_FALSE(bomb.CanDrop());
    EXPECT_LT(glm::distance(bomb.Node().Position(), pad), 1e-3f);
}

}  // namespace
}  // namespace gametest
