/*
 * Plays the level's screens in a small scene built in code and checks what they show, what is
 * stored and which events go out. The fixture writes a level number to the store, loads the scene
 * and steps it; a test then calls the screens as the game would, lets time pass and reads the
 * results. The store outlives the scene, so a second load in one test still sees the wins before
 * it, while the screens themselves are new and are looked up again through UIManager::instance.
 */
#include "GameFixture.h"
#include "engine/core/Log.h"

#include "engine/services/Analytics.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/match/LevelRecords.h"
#include "game/match/GameManager.h"
#include "game/match/LevelManager.h"
#include "game/core/Messages.h"
#include "game/hud/LevelMap.h"
#include "game/match/UIManager.h"

namespace gametest {
namespace {

// ui and map point into the scene loaded last, which owns both components, so neither pointer
// outlives that scene.
class Screens : public GameScene {
protected:
    // The level scene as far as the screens need it, at stored level `level`.
    void LoadLevel(int level) {
        // The builder below is not given the level, so the number reaches the managers through the
        // store and has to be there before the load.
        services.store.SetInt("Level", level);
        // The builder captures the fixture and nothing local to LoadLevel, so it can run again on
        // a reload after this call has returned; it then points ui and map at the new objects.
        scene.Load([this](engine::Scene& s) {
            engine::GameObject& managers = s.CreateObject("Managers");
            managers.AddComponent<GameManager>();
            managers.AddComponent<LevelManager>();
            engine::GameObject& canvas = s.CreateObject("Canvas");
            ui = &canvas.AddComponent<UIManager>();
            auto object = [&](const char* name, bool active) {
                engine::GameObject& o = s.CreateObject(name, &canvas.Node());
                o.SetActive(active);
                return &o;
            };
            auto text = [&](const char* name, bool active) { return &object(name, active)->AddComponent<engine::UIText>(); };
            // Of the panels only this one begins active, so a test that finds another one shown
            // knows that the game switched it on.
            ui->startPanel = object("StartPanel", true);
            ui->gamePanel = object("GamePanel", false);
            ui->gameOverPanel = object("GameOverPanel", false);
            ui->successPanel = object("SuccessPanel", false);
            ui->tutorialHand = object("Hand", false);
            ui->confetti1 = object("Confetti1", false);
            ui->confetti2 = object("Confetti2", false);
            ui->confetti3 = object("Confetti3", false);
            ui->startingLevelText = text("LevelText", true);
            ui->levelFailedText = text("FailedText", true);
            ui->levelSuccessfulText = text("SuccessText", true);
            ui->remainingText = text("RemainingText", true);
            ui->countdownText = text("CountdownText", true);
            map = &canvas.AddComponent<LevelMap>();
            // The map and the screens share this one object: opening the map hides the same panel
            // that GameStart does.
            map->startPanel = ui->startPanel;
            map->panel = object("LevelMapPanel", false);
            ui->timeText = text("TimeText", true);
            ui->bestText = text("BestText", true);
            for (const char* star : {"Star1", "Star2", "Star3"})
                ui->starImages.push_back(&object(star, true)->AddComponent<engine::UIImage>());
        });
        Step();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o->ActiveSelf(); }
    std::vector<engine::Analytics::Event> Completed() const {
        std::vector<engine::Analytics::Event> out;
        for (const auto& e : services.analytics.Events())
            if (e.status == engine::ProgressionStatus::Complete) out.push_back(e);
        return out;
    }

    // The replay is ended by a static call, not with a scene, so without this the next test could
    // begin inside a replay.
    void TearDown() override { LevelManager::EndReplay(); }
    // A press on the map's tile of `level`, as the window gives it; false without a button.
    bool TapTile(int level) {
        for (engine::UIButton* button : scene.FindComponents<engine::UIButton>())
            if (button->Owner().Name() == "Level" + std::to_string(level)) {
                // The click loads a scene, so the loop must not go on: its buttons belong to the
                // scene before. ui is taken afresh after the step for the same reason.
                button->Click();
                Step();
                ui = UIManager::instance.Get();
                return true;
            }
        return false;
    }

    UIManager* ui = nullptr;
    LevelMap* map = nullptr;
};

TEST_F(Screens, FirstFrameWritesTheLevelTextsAndShowsTheHandOnTheFirstLevelOnly) {
    struct Case {
        int stored;
        int shown;  // a stored level below 1 is damage, played as level 1
        bool hand;
    };
    // Stored -3 plays as level 1, hand included, and logs one warning; stored 7 shows as 7 and
    // logs none.
    for (const Case& k : {Case{1, 1, true}, Case{0, 1, true}, Case{-3, 1, true}, Case{2, 2, false}, Case{7, 7, false}}) {
        engine::LogCapture log;
        LoadLevel(k.stored);
        SCOPED_TRACE(k.stored);
        const std::string n = std::to_string(k.shown);
        EXPECT_EQ(log.Warnings().size(), k.stored == k.shown ? 0u : 1u);
        EXPECT_EQ(ui->startingLevelText->text, "Level " + n);
        EXPECT_EQ(ui->levelFailedText->text, "Level " + n + " Failed");
        EXPECT_EQ(ui->levelSuccessfulText->text, "Level " + n + " Successful");
        EXPECT_EQ(Shown(ui->tutorialHand), k.hand);
        EXPECT_EQ(UIManager::instance.Get(), ui) << "each load registers its own screens";
    }
}

TEST_F(Screens, GameStartSwitchesToTheGameScreen) {
    LoadLevel(1);
    ui->GameStart();
    EXPECT_EQ(GameManager::instance->state, GameManager::GameState::InGame);
    EXPECT_FALSE(Shown(ui->startPanel));
    EXPECT_TRUE(Shown(ui->gamePanel));
}

// The steps bracket each moment: the second confetti is there by 0.55 s, the third comes between
// 0.55 and 1.05 s, and the success panel, with the completion event, between 3.4 and 3.55 s.
TEST_F(Screens, AWinRunsTheConfettiAndShowsSuccessAfterThreeAndAHalfSeconds) {
    LoadLevel(7);
    ui->GameStart();
    ui->OnGameEnd(true);
    EXPECT_EQ(GameManager::instance->state, GameManager::GameState::GameEnded);
    EXPECT_EQ(services.haptics.Played().back(), engine::HapticPulse::Success);
    EXPECT_FALSE(ui->countdownText->Owner().ActiveSelf());
    EXPECT_TRUE(Shown(ui->confetti1));
    EXPECT_FALSE(Shown(ui->confetti2));
    StepSeconds(0.55f);
    EXPECT_TRUE(Shown(ui->confetti2));
    EXPECT_FALSE(Shown(ui->confetti3));
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown(ui->confetti3));
    StepSeconds(2.35f);  // 3.4 s in all
    EXPECT_FALSE(Shown(ui->successPanel));
    EXPECT_TRUE(Completed().empty());
    StepSeconds(0.15f);
    EXPECT_TRUE(Shown(ui->successPanel));
    EXPECT_FALSE(Shown(ui->gamePanel));
    EXPECT_TRUE(Shown(ui->confetti1) && Shown(ui->confetti2) && Shown(ui->confetti3));
    EXPECT_EQ(services.store.GetInt("Level", 0), 8);
    ASSERT_EQ(Completed().size(), 1u);
    EXPECT_EQ(Completed()[0].label, "8") << "the level now stored, one past the level won";
    EXPECT_EQ(ui->levelSuccessfulText->text, "Level 7 Successful");
}

// Both limits are inclusive: with a par of 60 s, 60 still gives three stars and 90, one and a half
// times par, still gives two. Slower wins, even 900 s, keep one.
TEST(LevelRecords, StarsByTimeAgainstPar) {
    struct Case {
        double seconds;
        int stars;
    };
    for (const Case& k : {Case{30, 3}, Case{60, 3}, Case{60.001, 2}, Case{90, 2}, Case{90.01, 1}, Case{900, 1}})
        EXPECT_EQ(LevelRecords::StarsFor(k.seconds, 60.0f), k.stars) << k.seconds;
}

// A win shows its time, the level's best and its stars, and keeps the best of them: a slower
// win after a restart lowers neither the stars nor the best time.
TEST_F(Screens, AWinShowsAndKeepsItsTimeBestAndStars) {
    struct Win {
        float seconds;
        int stars;          // shown for this win
        const char* best;   // the best line
        int storedStars;
        int storedBestMs;
    };
    // Par is 60 s. The second win takes 80 s, within 90, and shows two stars, yet the store keeps
    // 3 stars and 50000 ms; the third beats 50 s and brings the stored time down to 45500 ms.
    const Win wins[] = {
        {50.0f, 3, "New best time!", 3, 50000},
        {80.0f, 2, "Best 0:50.0", 3, 50000},
        {45.5f, 3, "New best time!", 3, 45500},
    };
    for (const Win& w : wins) {
        SCOPED_TRACE(w.seconds);
        // A win moves the stored level on, here to 4, so each round has to write 3 again.
        LoadLevel(3);  // a new scene each time, as after a restart; the store stays
        LevelManager::instance->parTime = 60.0f;
        ui->GameStart();
        // A win's time runs from GameStart to OnGameEnd, so these seconds are the result; the 3.6
        // s after the win only carry the scene past the wait for the success screen.
        StepSeconds(w.seconds);
        ui->OnGameEnd(true);
        StepSeconds(3.6f);
        ASSERT_TRUE(ui->LastWin().has_value());
        EXPECT_EQ(ui->LastWin()->stars, w.stars);
        EXPECT_EQ(ui->timeText->text, "Time " + ClockTime(w.seconds));
        EXPECT_EQ(ui->bestText->text, w.best);
        // A star is lit at full alpha: with two stars, images 0 and 1 are lit and image 2 is not.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ui->starImages[i]->color.a == 1.0f, i < w.stars) << "star " << i + 1 << " lit";
        EXPECT_EQ(services.store.GetInt(LevelRecords::StarsKey(3), 0), w.storedStars);
        EXPECT_EQ(services.store.GetInt(LevelRecords::BestKey(3), 0), w.storedBestMs);
    }
    EXPECT_EQ(LevelRecords::Read(services.store, 17).stars, 3) << "level 17 plays level 3's file";
    EXPECT_EQ(LevelRecords::Read(services.store, 4).stars, 0);
}

// The map plays a won level again as a replay: its win keeps its stars and best time, its
// events carry its number, and the stored level stays where it was; Next level goes back to it.
TEST_F(Screens, ReplayingLevelThreeFromStoredLevelNineLeavesNine) {
    // One stored star makes level 3 a won level, which gives its tile a button, and leaves room
    // for the replay to raise it to three.
    services.store.SetInt(LevelRecords::StarsKey(3), 1);
    LoadLevel(9);
    map->OpenLevelMap();
    EXPECT_FALSE(Shown(ui->startPanel));
    EXPECT_FALSE(TapTile(4)) << "a level never won is locked";
    ASSERT_TRUE(TapTile(3));
    ASSERT_TRUE(LevelManager::instance->IsReplay());
    EXPECT_EQ(ui->startingLevelText->text, "Level 3");
    ui->GameStart();
    StepSeconds(30.0f);
    ui->OnGameEnd(true);
    StepSeconds(3.6f);
    // An ordinary win of level 3 would have written 4 here and lost the progress to 9.
    EXPECT_EQ(services.store.GetInt("Level", 0), 9);
    ASSERT_FALSE(Completed().empty());
    // A replay reports the level played, while an ordinary win reports the number after it, as 8
    // for level 7.
    EXPECT_EQ(Completed().back().label, "3");
    EXPECT_EQ(LevelRecords::Read(services.store, 3).stars, 3) << "the replay's win counts for the level";
    ui->RestartLevel();
    Step();
    EXPECT_EQ(LevelManager::instance->levelIndex, 3) << "a restart replays the same level";
    UIManager::instance->NextLevel();
    Step();
    EXPECT_FALSE(LevelManager::instance->IsReplay());
    EXPECT_EQ(LevelManager::instance->levelIndex, 9);
    map->OpenLevelMap();
    ASSERT_TRUE(TapTile(9)) << "the stored level's own tile";
    EXPECT_FALSE(LevelManager::instance->IsReplay());
    EXPECT_EQ(LevelManager::instance->levelIndex, 9);
}

TEST_F(Screens, ALossShowsGameOverAtOnceAndSendsNoEvent) {
    LoadLevel(3);
    ui->GameStart();
    ui->OnGameEnd(false);
    EXPECT_TRUE(Shown(ui->gameOverPanel));
    EXPECT_FALSE(Shown(ui->gamePanel));
    EXPECT_EQ(GameManager::instance->state, GameManager::GameState::GameOver);
    EXPECT_EQ(services.haptics.Played().back(), engine::HapticPulse::Heavy);
    // Longer than the 3.5 s that a win waits, so a completion event sent late would be caught too.
    StepSeconds(4.0f);
    EXPECT_TRUE(services.analytics.Events().empty());
    EXPECT_EQ(services.store.GetInt("Level", 0), 3);
}

TEST_F(Screens, CountsCountdownAndHand) {
    LoadLevel(1);
    ui->SetRemainingText(3, 10);
    EXPECT_EQ(ui->remainingText->text, "3/10");
    // The builder leaves this text active, so it is turned off first; otherwise the check would
    // pass without the call.
    ui->countdownText->Owner().SetActive(false);
    ui->OpenCountdownText();
    EXPECT_TRUE(ui->countdownText->Owner().ActiveSelf());
    ui->CloseHandAnimation();
    EXPECT_FALSE(Shown(ui->tutorialHand));
}

TEST_F(Screens, KeyRReloadsAtAnyTimeWithoutChangingTheLevel) {
    LoadLevel(4);
    // Moments 0, 1 and 2 are the start screen, a running game and a lost one. Each round goes on
    // in the scene that the last reload made, so round 2 loses without a GameStart.
    for (int moment = 0; moment < 3; ++moment) {
        if (moment == 1) ui->GameStart();
        if (moment == 2) ui->OnGameEnd(false);
        ui->SetRemainingText(1, 2);  // a mark that only this scene carries
        // BeginFrame comes before the press, so the key counts as newly down in the frame that
        // runs next.
        input.BeginFrame();
        input.PressKey(engine::KeyCode::R);
        scene.Frame(1.0f / 60.0f);
        // Let go before the next round, as a key still held would not go down anew.
        input.ReleaseKey(engine::KeyCode::R);
        Step();
        ui = UIManager::instance.Get();
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->remainingText->text, "") << "a new scene, new screens";
        EXPECT_TRUE(Shown(ui->startPanel));
        EXPECT_EQ(ui->startingLevelText->text, "Level 4");
    }
}

// Within one scene the first screens keep the instance; after a reload it passes to the new
// scene's screens.
TEST_F(Screens, ASecondScreensComponentStaysUnregistered) {
    LoadLevel(1);
    UIManager& second = scene.CreateObject("Second").AddComponent<UIManager>();
    EXPECT_EQ(UIManager::instance.Get(), ui);
    EXPECT_NE(UIManager::instance.Get(), &second);
}

}  // namespace
}  // namespace gametest
