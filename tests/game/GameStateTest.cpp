/*
 * Checks that loading a scene registers its GameManager and LevelManager as the static instances,
 * and how the level number moves between the "Level" key of services.store and level->levelIndex.
 * The tests load through LoadLevelScene and then act through the pointers it fills in. A stored
 * level has to be in place before the load, because loading is what reads it. Haptics come on only
 * with the first frame, so a test of pulses steps the scene once first.
 */
#include "GameFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/match/GameManager.h"
#include "game/match/LevelManager.h"

namespace gametest {
namespace {

class GameState : public GameScene {
protected:
    void LoadLevelScene() {
        // Reload runs this builder again, so game and level point at the new components
        // afterwards. A pointer or reference a test copied before the reload would still name the
        // old ones.
        scene.Load([this](engine::Scene& s) {
            managers = &s.CreateObject("Managers");
            game = &managers->AddComponent<GameManager>();
            level = &managers->AddComponent<LevelManager>();
        });
    }
    engine::GameObject* managers = nullptr;
    GameManager* game = nullptr;
    LevelManager* level = nullptr;
};

TEST_F(GameState, CreationSetsTheApplicationUpAndRegisters) {
    LoadLevelScene();
    EXPECT_EQ(GameManager::instance.Get(), game);
    EXPECT_EQ(LevelManager::instance.Get(), level);
    EXPECT_EQ(game->state, GameManager::GameState::PreStart);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Application::SleepTimeout(), engine::Application::NeverSleep);
    EXPECT_TRUE(services.analytics.IsInitialized());
    EXPECT_EQ(services.socialSdk.Activations(), 1);
    EXPECT_EQ(level->levelIndex, 1);  // first launch: nothing stored
    EXPECT_FALSE(services.haptics.IsEnabled());
    Step();
    EXPECT_TRUE(services.haptics.IsEnabled());
}

TEST_F(GameState, ReloadRegistersTheNewInstancesAndActivatesTheSdkAgain) {
    LoadLevelScene();
    scene.Reload();
    EXPECT_EQ(GameManager::instance.Get(), game);
    EXPECT_EQ(LevelManager::instance.Get(), level);
    EXPECT_TRUE(game->Alive());
    EXPECT_EQ(services.socialSdk.Activations(), 2);
}

TEST_F(GameState, ASecondLiveInstanceStaysUnregistered) {
    LoadLevelScene();
    GameManager& second = scene.CreateObject("more").AddComponent<GameManager>();
    LevelManager& secondLevel = scene.CreateObject("more").AddComponent<LevelManager>();
    EXPECT_EQ(GameManager::instance.Get(), game);
    EXPECT_NE(GameManager::instance.Get(), &second);
    EXPECT_EQ(LevelManager::instance.Get(), level);
    EXPECT_NE(LevelManager::instance.Get(), &secondLevel);
}

TEST_F(GameState, WinningStoresTheNextLevelAtOnceAndQuitTouchesOnlyStageIndex) {
    services.store.SetInt("Level", 6);
    LoadLevelScene();
    EXPECT_EQ(level->levelIndex, 6);
    level->UpdateLevelIndex();
    EXPECT_EQ(level->levelIndex, 7);
    EXPECT_EQ(services.store.GetInt("Level", 0), 7);
    // The win writes "Level" at once but leaves "StageIndex" alone, so its appearance after Quit
    // below can only come from quitting.
    EXPECT_FALSE(services.store.HasKey("StageIndex"));
    scene.Quit();
    // The fallback -5 tells a stored 0 from a missing key, which would give back -5.
    EXPECT_EQ(services.store.GetInt("StageIndex", -5), 0);
    EXPECT_EQ(services.store.GetInt("Level", 0), 7);
    scene.Reload();
    EXPECT_EQ(level->levelIndex, 7);
}

// A stored number no player reaches is damage: it is played, and stored back, as level 1, with
// a warning; the largest sane level stays where it is when won again instead of overflowing.
TEST_F(GameState, StoredLevelOutsideItsRangeIsTreatedAsDamage) {
    struct Case {
        int stored;
        int played;
        int afterWin;
    };
    const Case cases[] = {
        {2147483647, 1, 2}, {LevelManager::MaxLevel + 1, 1, 2}, {0, 1, 2}, {-5, 1, 2},
        {LevelManager::MaxLevel, LevelManager::MaxLevel, LevelManager::MaxLevel}, {41, 41, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        services.store.SetInt("Level", c.stored);
        engine::LogCapture log;
        LoadLevelScene();
        EXPECT_EQ(level->levelIndex, c.played);
        EXPECT_EQ(services.store.GetInt("Level", 0), c.played);
        EXPECT_EQ(LevelManager::StoredLevel(services.store), c.played);
        // A warning is due just when the number had to be replaced: stored 0 is played as 1 and
        // gives one, stored 41 is played as 41 and gives none.
        EXPECT_EQ(log.Warnings().size(), c.stored == c.played ? 0u : 1u);
        level->UpdateLevelIndex();
        EXPECT_EQ(services.store.GetInt("Level", 0), c.afterWin);
    }
}

TEST_F(GameState, LevelIndexCyclesWithATruncatingRemainder) {
    LoadLevelScene();
    // The pairs follow (stored - 1) % 14 with the sign of the C++ remainder: 15 gives 14 % 14 = 0,
    // 0 gives -1 % 14 = -1, and -14 gives -15 % 14 = -1. A remainder that is never negative would
    // give 13 for the last two.
    const std::pair<int, int> cases[] = {{1, 0}, {14, 13}, {15, 0}, {29, 0}, {0, -1}, {-13, -0}, {-14, -1}};
    for (auto [stored, index] : cases) {
        level->levelIndex = stored;
        EXPECT_EQ(level->GetLevelIndex(), index) << stored;
    }
}

TEST_F(GameState, EachTriggerPlaysItsOwnPulse) {
    LoadLevelScene();
    Step();
    game->TriggerLightTaptic();
    game->TriggerMediumTaptic();
    game->TriggerHeavyTaptic();
    game->TriggerSuccessTaptic();
    game->TriggerSelectionHaptic();
    using enum engine::HapticPulse;
    EXPECT_EQ(services.haptics.Played(), (std::vector<engine::HapticPulse>{Light, Medium, Heavy, Success, Selection}));
}

}  // namespace
}  // namespace gametest
