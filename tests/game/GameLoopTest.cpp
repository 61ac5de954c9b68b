/*
 * Plays whole matches through the loop manager: setup in the first frame, the start, arrivals on
 * stages, boat trips, falls and the end. A test builds a level of two or three stages, steps once
 * so the characters exist, starts the game and then reports arrivals or moves characters. Results
 * are read from the list of end flags, the count of players on each stage, the analytics events
 * and the crate lists. Tests that repeat a match must empty the fixture's own lists as well as the
 * scene.
 */
#include "MatchFixture.h"

#include <functional>

#include "BrickFixture.h"

#include <set>

#include "engine/core/Log.h"
#include "game/core/VectorMath.h"

namespace gametest {
namespace {

using engine::ProgressionStatus;
using Events = std::vector<engine::Analytics::Event>;

TEST_F(Match, EachOpponentComesFromItsOwnTemplateOrElseTheCommonOne) {
    // The loop is given only a pointer to this template, so it has to live until the frame that
    // creates the opponents.
    CodeTemplate other{"Other", BuildEnemy};
    BuildLevel(3);
    // Entry i belongs to character i + 1, because the player is character 0 and has no entry. The
    // null entry makes opponent 1 fall back to the common template.
    SetField(*loop, "enemyTemplates", std::vector<const engine::Template*>{nullptr, &other});
    Step();
    ASSERT_EQ(loop->_characters.size(), 3u);
    EXPECT_EQ(Character(1).Owner().Name(), "Enemy1") << "no template of its own";
    EXPECT_EQ(Character(2).Owner().Name(), "Other2");
}

TEST_F(Match, FirstFramePlacesColoursAndCountsEveryone) {
    BuildLevel(3);
    Step();
    ASSERT_EQ(loop->_characters.size(), 3u);
    CharacterBase& player = Character(0);
    EXPECT_NE(dynamic_cast<PlayerControl*>(&player), nullptr);
    EXPECT_NEAR(glm::distance(player.Node().Position(), stages[0]->GridPoints()[0] + glm::vec3(0, 0, 2)), 0.0f, 0.05f);
    // An opponent's index decides its name, its colour and its pause key: 1 gives "Enemy1", colour
    // 1 and Alpha1.
    for (size_t i = 1; i < 3; ++i) {
        auto& enemy = dynamic_cast<StandartEnemy&>(Character(i));
        EXPECT_EQ(enemy.Owner().Name(), "Enemy" + std::to_string(i));
        EXPECT_EQ(enemy._collector->PlayerGameColor(), static_cast<GameColors>(i));
        EXPECT_EQ(enemy.pausePlayKeyCode, i == 1 ? engine::KeyCode::Alpha1 : engine::KeyCode::Alpha2);
        EXPECT_EQ(enemy._manager.Get(), loop);
        // Four units from one of stage 0's grid points.
        bool nearAPoint = false;
        for (const glm::vec3& g : stages[0]->GridPoints())
            nearAPoint |= std::abs(glm::distance(enemy.Node().Position(), g) - 4.0f) < 1e-3f;
        EXPECT_TRUE(nearAPoint);
    }
    EXPECT_EQ(player._collector->PlayerGameColor(), GameColors::Red);
    EXPECT_EQ(loop->playerCountInStage, (std::vector<int>{3, 0, 0}));
    // Every grid point of every stage but the last holds a crate; three are open on stage 0.
    EXPECT_EQ(crateManager->ActiveCrates(0).size(), 3u);
    // An opened crate leaves the available list, so stage 0 has 3 and 3 where the untouched stage
    // 1 still has 6.
    EXPECT_EQ(crateManager->AvailableCrates(0).size(), 3u);
    EXPECT_EQ(crateManager->AvailableCrates(1).size(), 6u);
    EXPECT_EQ(crateManager->AvailableCrates(2).size(), 0u);
    // The camera follows the player after the frame.
    EXPECT_NEAR(glm::distance(camera->Node().Position(), player.Node().Position() + glm::vec3(0, 10, -8)), 0.0f, 1e-5f);
}

TEST_F(Match, TwoOpponentsNeverStartOnTheSameGridPoint) {
    // Grid points are drawn at random, so one seed could pass by luck; twenty make a shared point
    // likely to show.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        scene.Load(nullptr);
        // Emptying the scene does not clear this list, which would still point to the stages of
        // the last round.
        stages.clear();
        // Seeded before the level is built, so all random draws of the round depend on this seed
        // alone.
        scene.Rand().Seed(seed);
        BuildLevel(3);
        Step();
        // Finds the grid point that lies four units from the character, and gives 99 if none does.
        // Two opponents without a grid point would both give 99 and fail the comparison.
        auto gridPointOf = [&](CharacterBase& c) {
            for (size_t g = 0; g < stages[0]->GridPoints().size(); ++g)
                if (std::abs(glm::distance(c.Node().Position(), stages[0]->GridPoints()[g]) - 4.0f) < 1e-3f) return g;
            return size_t(99);
        };
        EXPECT_NE(gridPointOf(Character(1)), gridPointOf(Character(2))) << seed;
    }
}

TEST_F(Match, StartEnablesEveryoneReportsTheLevelAndOpensCratesOnPopulatedStages) {
    // The level number is stored before the match starts and comes back as the text "4" in the
    // start event. Without a stored value the other tests see "1".
    services.store.SetInt("Level", 4);
    BuildLevel(3);
    Step();
    loop->StartGame();
    for (size_t i = 0; i < 3; ++i) {
        // Opponents carry their own enabled flag, while the player counts as started when its
        // mover is activated.
        if (auto* enemy = dynamic_cast<StandartEnemy*>(&Character(i)))
            EXPECT_TRUE(enemy->isCharacterEnabled);
        else
            EXPECT_TRUE(MoverOf(Character(i)).Activated());
    }
    EXPECT_EQ(services.analytics.Events(), (Events{{ProgressionStatus::Start, "4"}}));
    EXPECT_EQ(crateManager->ActiveCrates(0).size(), 4u);  // the timer's first pass runs at once
    EXPECT_EQ(crateManager->ActiveCrates(1).size(), 0u);
    // The longest gap between passes is 15 s, so at least one more pass has run, though a short
    // gap may allow several. Stage 1 has no players and so gets no crates.
    StepSeconds(15.1f);  // one more pass at most every 5..15 s
    EXPECT_GE(crateManager->ActiveCrates(0).size(), 5u);
    EXPECT_EQ(crateManager->ActiveCrates(1).size(), 0u);
}

TEST_F(Match, AStartBeforeTheFirstFrameStartsTheMatchOnceItIsSetUp) {
    BuildLevel(2);
    // The request has to be remembered: no characters exist yet, and the start event is not sent
    // until the match is set up.
    loop->StartGame();  // a start control pressed before the match is set up
    EXPECT_TRUE(services.analytics.Events().empty());
    Step();
    Step();  // the characters' own first frames come in between
    ASSERT_EQ(loop->_characters.size(), 2u);
    EXPECT_TRUE(MoverOf(Character(0)).Activated());
    EXPECT_TRUE(dynamic_cast<StandartEnemy&>(Character(1)).isCharacterEnabled);
    EXPECT_EQ(services.analytics.Events(), (Events{{ProgressionStatus::Start, "1"}}));
    EXPECT_EQ(crateManager->ActiveCrates(0).size(), 4u) << "the first frame's three and the timer's first pass";
    StepSeconds(15.1f);
    EXPECT_GE(crateManager->ActiveCrates(0).size(), 5u) << "the timer runs on";
}

TEST_F(Match, WithTwoStagesWhoeverArrivesFirstDecides) {
    for (bool playerFirst : {true, false}) {
        scene.Load(nullptr);
        stages.clear();
        // Holds one flag for each reported end, true for a win, so comparing the whole list also
        // proves that the end came only once.
        ends.clear();
        BuildLevel(2);
        Step();
        loop->StartGame();
        ASSERT_EQ(loop->_characters.size(), 2u);
        CharacterBase& first = Character(playerFirst ? 0 : 1);
        Arrive(first);
        EXPECT_EQ(ends, std::vector<bool>{playerFirst});
        // One of the two has moved up, which gives {1, 1} whichever of them it was.
        EXPECT_EQ(loop->playerCountInStage, (std::vector<int>{1, 1}));
        EXPECT_FALSE(loop->crateLoop);
        EXPECT_FALSE(MoverOf(Character(0)).Activated());
        EXPECT_TRUE(dynamic_cast<StandartEnemy&>(Character(1)).isEnd);
        // Longer than the 3 s wait before a trip and the sail after it, so a trip started by
        // mistake would show in the stage number.
        StepSeconds(12.0f);  // no boat trip was started
        EXPECT_EQ(Character(1).stageID, playerFirst ? 0 : 1);
    }
}

TEST_F(Match, WithThreeStagesTwoOpponentsAheadOfThePlayerIsALoss) {
    BuildLevel(3);
    Step();
    loop->StartGame();
    // The counts go from {3, 0, 0} to {2, 1, 0} and then to {1, 2, 0}. The second arrival ends the
    // match although nobody has reached the last stage.
    Arrive(Character(1));
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(crateManager->ActiveCrates(1).size(), 1u);  // the stage just reached opens a crate
    Arrive(Character(2));
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(loop->playerCountInStage, (std::vector<int>{1, 2, 0}));
}

TEST_F(Match, APlayerOnAMiddleStageStopsTheOthersAndTheFirstIsSailedOn) {
    BuildLevel(3);
    Step();
    loop->StartGame();
    auto& first = dynamic_cast<StandartEnemy&>(Character(1));
    auto& second = dynamic_cast<StandartEnemy&>(Character(2));
    Arrive(Character(0));
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(first.isCharacterEnabled);
    EXPECT_FALSE(second.isCharacterEnabled);
    // Noted before the trip leaves, because GetEmptyBoat gives another boat once this one has an
    // owner.
    Boat* free = stages[0]->GetEmptyBoat();
    ASSERT_NE(free, nullptr);
    // 2.9 s is just short of the departure, and the 0.2 s below carry the match past the 3 s mark.
    StepSeconds(2.9f);
    EXPECT_EQ(free->Owner(), nullptr);
    StepSeconds(0.2f);  // three seconds after the arrival the first free boat takes the opponent
    EXPECT_EQ(free->Owner(), &first);
    EXPECT_NE(stages[0]->GetEmptyBoat(), free);

    // The loop gives up after 600 frames, or 10 s, so a boat that never lands fails the checks
    // below instead of hanging the test.
    int frames = 0;
    while (first.stageID == 0 && frames++ < 60 * 10) Step();
    EXPECT_EQ(first.stageID, 1);
    EXPECT_TRUE(first.isCharacterEnabled);   // enabled again when it lands
    EXPECT_FALSE(second.isCharacterEnabled);  // the others stay stopped
    EXPECT_TRUE(ends.empty());
    // The player and the first opponent are on stage 1, and the stopped second opponent still
    // counts for stage 0.
    EXPECT_EQ(loop->playerCountInStage, (std::vector<int>{1, 2, 0}));
    EXPECT_GT(first.Node().Position().z, 30.0f);
}

TEST_F(Match, AFirstOpponentAlreadyOnThePlayersStagePlaysOnInsteadOfSailingAgain) {
    BuildLevel(3);
    Step();
    loop->StartGame();
    auto& first = dynamic_cast<StandartEnemy&>(Character(1));
    auto& second = dynamic_cast<StandartEnemy&>(Character(2));
    Boat* free = stages[0]->GetEmptyBoat();
    // The opponent arrives before the player, so by the time the player's arrival stops the others
    // it already stands on the middle stage.
    Arrive(first);
    Arrive(Character(0));
    EXPECT_TRUE(first.isCharacterEnabled);
    EXPECT_FALSE(second.isCharacterEnabled);
    StepSeconds(12.0f);
    EXPECT_EQ(free->Owner(), nullptr);  // no boat was sent for it
    // Another trip would have raised it to stage 2, the last one, and ended the match.
    EXPECT_EQ(first.stageID, 1);        // so it is not counted onto the last stage
    EXPECT_TRUE(ends.empty());
}

// The races around the match loop's trip for the first opponent, which leaves 3 s after the
// player reaches the middle stage. Whatever happens in those seconds, every opponent rides at
// most one boat at a time and rises one stage per trip it made.
TEST_F(Match, TheFirstOpponentsTripIsCheckedAtDeparture) {
    struct Race {
        const char* name;
        float at;                // seconds after the player's arrival
        int boat;                // which boat of stage 0 gets the delivery (0 is the loop's choice)
        int by;                  // which opponent delivers
        bool completes;          // the delivery's brick is its group's last
        int firstRidesBoat;      // the boat the first opponent leaves stage 0 on
    };
    // Boat 0 is the loop's first choice, so the first opponent rides boat 1 when boat 0 is taken
    // or being built on at departure, or when it has already left on boat 1. In the 2.0 s race the
    // loop's trip leaves on boat 0 at 3 s while the brick for boat 1 is still on its way, so the
    // finished boat 1 must not take the opponent off boat 0.
    const Race races[] = {
        {"it sails on its own boat before the trip leaves", 0.0f, 1, 1, true, 1},
        {"the other opponent builds the chosen boat", 0.0f, 0, 2, true, 1},
        {"a delivery to the chosen boat is under way at departure", 1.5f, 0, 2, false, 1},
        {"its own last brick lands while the trip sails", 2.0f, 1, 1, true, 0},
        {"its own last brick lands after it arrived", 8.8f, 1, 1, true, 0},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.name);
        scene.Load(nullptr);
        stages.clear();
        ends.clear();
        BuildLevel(3);
        Step();
        loop->StartGame();
        Runner& runner = Object("Stack").AddComponent<Runner>();
        engine::GameObject& home = Object("Home", {20, 1, 20});
        // Both boats are noted by position before anything is delivered, so the table's indices
        // keep their meaning when boats get owners.
        Boat* boats[] = {stages[0]->Boats()[0].Get(), stages[0]->Boats()[1].Get()};
        CharacterBase& deliverer = Character(race.by);
        Arrive(Character(0));

        StepSeconds(race.at);
        Boat& target = *boats[race.boat];
        engine::Transform& group = *target.Node().Children()[0]->Children()[race.by];  // the model's group
        // Two pieces are shown beforehand when the brick is to be the last of its group. Otherwise
        // the group starts empty and a single brick cannot finish the boat.
        for (int piece = 0; piece < (race.completes ? 2 : 0); ++piece) group.Children()[piece]->Owner().SetActive(true);
        RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
        // The deliverer's index is also its colour, so the brick fits the group chosen above.
        brick.SetColor(static_cast<GameColors>(race.by));
        runner.StartRoutine(target.AddBrickToBoat(&brick, &deliverer));

        // Every race is judged 14 s after the player's arrival: with a delivery at 8.8 s, another
        // 5.2 s follow.
        StepSeconds(14.0f - race.at);
        CharacterBase& first = Character(1);
        EXPECT_EQ(first.stageID, 1);
        EXPECT_EQ(first.sails, 1);
        EXPECT_FALSE(first.onBoatTrip);
        EXPECT_GT(first.Node().Position().z, 30.0f) << "it stands on the middle island";
        EXPECT_EQ(boats[race.firstRidesBoat]->Owner(), &first);
        // A mismatch would mean a trip counted twice or a stage gained without sailing.
        for (size_t i = 1; i < 3; ++i) EXPECT_EQ(Character(i).stageID, Character(i).sails) << "opponent " << i;
        EXPECT_TRUE(ends.empty()) << "nobody reached the last stage";
    }
}

TEST_F(Match, ThePlayersFallIsALossWithAFailEvent) {
    BuildLevel(2);
    Step();
    loop->StartGame();
    // At half a unit below the sea's surface the player counts as fallen in the next frame.
    Character(0).Node().SetPosition({0, -0.5f, 0});
    Step();
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_EQ(services.analytics.Events(),
              (Events{{ProgressionStatus::Start, "1"}, {ProgressionStatus::Fail, "1"}}));
    // The player is taken off the list, which leaves the one opponent.
    EXPECT_EQ(loop->_characters.size(), 1u);
    EXPECT_FALSE(loop->crateLoop);
}

TEST_F(Match, AReportedOpponentFallOnlyRemovesItUnlessItWasTheLast) {
    BuildLevel(3);
    Step();
    loop->StartGame();
    // The reference is taken before the first removal, because afterwards this opponent moves from
    // index 2 to index 1.
    CharacterBase& second = Character(2);
    loop->CharacterDead(Character(1));
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(loop->_characters.size(), 2u);
    EXPECT_EQ(loop->playerCountInStage, (std::vector<int>{3, 0, 0}));  // deaths do not count
    loop->CharacterDead(second);
    EXPECT_EQ(ends, std::vector<bool>{true});
    // Each reported fall adds a Fail event, including the last one, which ends the match as a win
    // for the player.
    EXPECT_EQ(services.analytics.Events(), (Events{{ProgressionStatus::Start, "1"},
                                                   {ProgressionStatus::Fail, "1"},
                                                   {ProgressionStatus::Fail, "1"}}));
}

TEST_F(Match, AfterTheEndLateArrivalsDecideNothingAndTheTimerStops) {
    BuildLevel(3);
    Step();
    loop->StartGame();
    Arrive(Character(0));
    Arrive(Character(0));  // the player reaches the last stage first
    EXPECT_EQ(ends, std::vector<bool>{true});
    // Crates of both stages are summed, since the timer could open one on either of them while
    // players stand there.
    const size_t shown = crateManager->ActiveCrates(0).size() + crateManager->ActiveCrates(1).size();
    Arrive(Character(1));
    Arrive(Character(1));
    EXPECT_EQ(ends, std::vector<bool>{true});
    // The late arrivals are still counted, so the opponent that moved twice joins the player on
    // stage 2, yet no second end is reported.
    EXPECT_EQ(loop->playerCountInStage, (std::vector<int>{1, 0, 2}));
    // Longer than the timer's longest gap of 15 s, so a timer still running would have opened
    // another crate.
    StepSeconds(16.0f);
    EXPECT_EQ(crateManager->ActiveCrates(0).size() + crateManager->ActiveCrates(1).size(), shown);
}

TEST_F(Match, ThePauseKeyTogglesAnOpponentUntilTheEnd) {
    BuildLevel(2);
    Step();
    auto& enemy = dynamic_cast<StandartEnemy&>(Character(1));
    engine::LogCapture log;
    // The key goes down just before scene.Frame and not through Step, which would open a new input
    // frame between the press and the scene's reading of it.
    input.PressKey(engine::KeyCode::Alpha1);
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(enemy.isCharacterEnabled);  // also before play starts
    input.BeginFrame();
    // The key is released and pressed again within one input frame, so the scene sees a new press
    // and not a key held down.
    input.ReleaseKey(engine::KeyCode::Alpha1);
    input.PressKey(engine::KeyCode::Alpha1);
    scene.Frame(1.0f / 60);
    EXPECT_FALSE(enemy.isCharacterEnabled);
    // Only switching off writes a line, so the earlier switch to enabled has left nothing in the
    // log.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"disabled"});
    loop->StartGame();
    Arrive(Character(0));
    input.BeginFrame();
    input.ReleaseKey(engine::KeyCode::Alpha1);
    input.PressKey(engine::KeyCode::Alpha1);
    scene.Frame(1.0f / 60);
    // The player's arrival has ended the two-stage match, so this press no longer switches the
    // opponent on.
    EXPECT_FALSE(enemy.isCharacterEnabled);
    EXPECT_TRUE(enemy.GetComponent<engine::Animator>()->IsTriggerSet("Failed"));
}

TEST_F(Match, AuthoredEndListenersHearTheFlagAfterTheCodesOwn) {
    // Offers its operation under a name, which is how a listener given as an object and a text
    // finds the code to run.
    struct Screen : engine::Component {
        std::vector<std::string>* journal = nullptr;
        void Reflect(engine::Fields& f) override {
            f.Operation("OnGameEnd", [this](bool isWin) { journal->push_back(isWin ? "screen win" : "screen loss"); });
        }
    };
    BuildLevel(2);
    std::vector<std::string> journal;
    engine::GameObject& screenObject = Object("Screens");
    screenObject.AddComponent<Screen>().journal = &journal;
    // The authored listener is added before the code's own, so the order in the journal cannot
    // come from the order of adding.
    loop->OnGameEnd.listeners.push_back({&screenObject, "OnGameEnd"});
    loop->OnGameEnd.Add([&](bool) { journal.push_back("code"); });
    Step();
    loop->StartGame();
    Arrive(Character(1));
    EXPECT_EQ(journal, (std::vector<std::string>{"code", "screen loss"}));
}

}  // namespace
}  // namespace gametest
