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

// The shipped level as the headless program plays it with --autopilot --idle-opponents
// --seed N --fps F. Returns the end (none: no end within 150 game seconds) and the player's
// stage at the end.
struct SoloRun {
    std::optional<bool> end;
    int stage = -1;
    int seconds = 0;
};

SoloRun PlaySolo(uint32_t seed, int fps) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const engine::SceneData level =
        engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json", types);
    engine::Services services(engine::Database::InMemory());
    engine::Input input;
    engine::SceneSettings settings = level.Settings();
    settings.seed = seed;
    engine::Scene scene(settings);
    scene.Provide(&services);
    scene.Provide(&input);
    engine::LogCapture quiet;
    scene.Load(level.Builder());

    Autopilot autopilot;
    SoloRun run;
    int frames = 0;
    for (; frames < fps * 150 && !run.end; ++frames) {
        input.BeginFrame();
        autopilot.Steer(scene, input);
        scene.Frame(1.0f / static_cast<float>(fps));
        if (frames == 0) {
            scene.FindComponent<GameLoopManager>()->OnGameEnd.Add([&](bool isWin) { run.end = isWin; });
            for (auto* button : scene.FindComponents<engine::UIButton>())
                if (button->fullScreen) button->Click();
        }
        HoldOpponents(scene);
    }
    run.stage = scene.FindComponent<PlayerControl>()->stageID;
    run.seconds = frames / fps;
    return run;
}

TEST(Autopilot, WinsTheShippedLevelAgainstIdleOpponents) {
    const SoloRun run = PlaySolo(1, 60);
    ASSERT_TRUE(run.end.has_value()) << "no end in " << run.seconds << " s";
    EXPECT_TRUE(*run.end);
    EXPECT_EQ(run.stage, 2);
}

// The autopilot counts game seconds, never frames, so it wins at any frame rate. Each frame
// rate has seeds here that ran out of time while it counted frames (30: 2 and 5; 120: 1;
// 144: 1 and 4).
class AutopilotFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotFrameRate, WinsAloneAtThisFrameRate) {
    for (uint32_t seed : {1u, 2u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const SoloRun run = PlaySolo(seed, GetParam());
        ASSERT_TRUE(run.end.has_value()) << "no end in " << run.seconds << " s";
        EXPECT_TRUE(*run.end);
        EXPECT_EQ(run.stage, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Fps, AutopilotFrameRate, ::testing::Values(30, 120, 144),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace gametest
