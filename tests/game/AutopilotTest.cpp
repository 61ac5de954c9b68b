#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/IdleOpponents.h"
#include "game/characters/PlayerControl.h"
#include "game/match/GameLoopManager.h"

namespace gametest {
namespace {

// The shipped level as the headless program plays it with --autopilot --idle-opponents.
TEST(Autopilot, WinsTheShippedLevelAgainstIdleOpponents) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const engine::SceneData level =
        engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json", types);
    engine::Services services(engine::Database::InMemory());
    engine::Input input;
    engine::Scene scene(level.Settings());
    scene.Provide(&services);
    scene.Provide(&input);
    engine::LogCapture quiet;
    scene.Load(level.Builder());

    Autopilot autopilot;
    std::optional<bool> end;
    int frames = 0;
    for (; frames < 60 * 150 && !end; ++frames) {
        input.BeginFrame();
        autopilot.Steer(scene, input);
        scene.Frame(1.0f / 60.0f);
        if (frames == 0) {
            scene.FindComponent<GameLoopManager>()->OnGameEnd.Add([&](bool isWin) { end = isWin; });
            for (auto* button : scene.FindComponents<engine::UIButton>())
                if (button->fullScreen) button->Click();
        }
        HoldOpponents(scene);
    }
    ASSERT_TRUE(end.has_value()) << "no end in " << frames / 60 << " s";
    EXPECT_TRUE(*end);
    EXPECT_EQ(scene.FindComponent<PlayerControl>()->stageID, 2);
}

}  // namespace
}  // namespace gametest
