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

}  // namespace
}  // namespace gametest
