#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/ai/RouteEnemy.h"
#include "game/ai/StandartEnemy.h"
#include "game/bombs/Bomber.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCrate.h"
#include "game/characters/PlayerControl.h"
#include "engine/core/Timer.h"
#include "engine/physics/Rigidbody.h"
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
    explicit ShippedLevel(const char* file = "level.json")
        : types(AllTypes()),
          level(engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / file, types)),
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

struct ThrownBombsLevel : ShippedLevel {
    ThrownBombsLevel() : ShippedLevel("thrown-bombs.json") {}
};

// Loose bricks where the first island's catapult lands its bomb are scattered by the throw.
TEST_F(ThrownBombsLevel, TheCatapultsBombScattersTheBricksWhereItLands) {
    Play("", 2);
    auto run = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            input.BeginFrame();
            scene.Frame(1.0f / 60.0f);
        }
    };
    Loop().activateCharacters(false);  // nobody walks off with the bricks
    for (engine::Timer* timer : scene.FindComponents<engine::Timer>()) timer->StopTimer();
    run(60);  // the crates show their bricks
    BrickCrate* crate = nullptr;
    for (BrickCrate* c : scene.FindComponents<BrickCrate>())
        if (c->isSpawned && c->stageID == 0) crate = c;
    ASSERT_NE(crate, nullptr);
    crate->Explode(crate->Node().Position(), 6.0f, 4.0f, GameColors::Gray);
    run(180);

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
    run(30);
    std::vector<glm::vec3> before;
    for (Brick* brick : loose) before.push_back(brick->Node().Position());
    bomber.StartThrowing();
    ASSERT_FALSE(bomber.CanThrow());
    run(120);
    int scattered = 0;
    for (size_t i = 0; i < loose.size(); ++i) scattered += glm::distance(loose[i]->Node().Position(), before[i]) > 1.0f;
    EXPECT_GE(scattered, static_cast<int>(loose.size()) - 1) << "of " << loose.size();
}

}  // namespace
}  // namespace gametest
