#include "OpponentFixture.h"

#include "CaseName.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"

namespace gametest {
namespace {

// The first of two shipped opponents, enabled on stage 0 of a small three-stage arena with
// three crates shown and no crate timer; nobody else moves.
class Opponent : public Opponents {
public:
    // The scripts below arrange through these.
    using Characters::AnimatorOf;
    using GameScene::scene;
    using GameScene::Step;
    using Opponents::AgentOf;
    using Opponents::Carry;
    using Opponents::HideCrates;
    using Opponents::LooseBrick;
    using Opponents::Place;
    using Opponents::StateOf;

    void SetUp() override {
        BuildArena(3);
        enemy = &Enemy();
        start = enemy->Node().Position();
        enemy->EnableCharacter();
    }

    // A spot of stage 0 about seven units from every grid point, so from every crate.
    glm::vec3 Clear(float side = 1.0f) const { return stages[0]->Node().Position() + glm::vec3(5.0f * side, 0, 0); }
    // Not ready for the next five seconds, and no blast anywhere near.
    void LayBombFarAway() { enemy->_bomb->Drop(stages[1]->Node().Position()); }
    void ShowCrate() { crateManager->ActivateCrateAtStage(0); }
    void Hit() {
        enemy->HitReact();
        enemy->EnableCharacter();  // what the end of the hit animation does, without the wait
    }
    // A key that goes down in the next frame.
    void Press(engine::KeyCode key) {
        input.BeginFrame();
        input.ReleaseKey(key);
        input.PressKey(key);
        scene.Frame(1.0f / 60.0f);
    }
    void StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Step();
    }

    StandartEnemy* enemy = nullptr;
    glm::vec3 start{0.0f};  // where the opponent set itself up
};

// One beat of a script: arrange, run `frames` frames (0: none), then expect the state.
struct Beat {
    std::function<void(Opponent&)> arrange;
    int frames;
    const char* expected;
};
struct Script {
    const char* rules;
    std::vector<Beat> beats;
};

void PrintTo(const Script& script, std::ostream* os) { *os << script.rules; }

const auto nothing = [](Opponent&) {};

class DecisionTable : public Opponent, public ::testing::WithParamInterface<Script> {};

TEST_P(DecisionTable, FollowsTheScript) {
    const Script& script = GetParam();
    ASSERT_STREQ(StateOf(*enemy), "SearchCrate");
    for (size_t i = 0; i < script.beats.size(); ++i) {
        const Beat& beat = script.beats[i];
        beat.arrange(*this);
        Step(beat.frames);
        ASSERT_STREQ(StateOf(*enemy), beat.expected) << script.rules << ", beat " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DecisionTable,
    ::testing::Values(
        Script{"1: a shown crate is walked to", {{nothing, 1, "MoveToCrate"}}},
        Script{"5 then 2: the crate hides on the way, the search finds none, a random walk",
               {{[](Opponent& o) { o.Place(*o.enemy, o.Clear()); }, 1, "MoveToCrate"},
                {[](Opponent& o) { o.HideCrates(0); }, 1, "SearchCrate"},
                {nothing, 1, "MoveRandomOnStage"}}},
        Script{"3: at the crate the bomb goes down",
               {{[](Opponent& o) { o.Place(*o.enemy, *o.enemy->TargetCratePos); }, 1, "MoveToCrate"},
                {nothing, 1, "DropBomb"}}},
        Script{"3 before 4, then 6: at the crate with the bomb not ready the put-down still starts",
               {{[](Opponent& o) {
                     o.LayBombFarAway();
                     o.Place(*o.enemy, *o.enemy->TargetCratePos);
                 },
                 1, "MoveToCrate"},
                {nothing, 1, "DropBomb"},
                {[](Opponent& o) { EXPECT_EQ(o.AnimatorOf(*o.enemy).CurrentState(), "PutDown"); }, 1, "MoveToPos"}}},
        Script{"4 then 11: with the bomb not ready a random walk lasts until it is ready",
               {{[](Opponent& o) {
                     o.LayBombFarAway();
                     o.Place(*o.enemy, o.Clear());
                 },
                 1, "MoveToCrate"},
                {nothing, 1, "MoveRandomOnStage"},
                {nothing, 240, "MoveRandomOnStage"},
                {[](Opponent& o) { o.StepUntil([&] { return o.enemy->_bomb->CanDrop(); }, 120); }, 1,
                 "SearchCrate"}}},
        Script{"11: with a ready bomb and a crate shown again a walk lasts randomWalkTime, then the search",
               {{[](Opponent& o) { o.Place(*o.enemy, o.Clear()); }, 1, "MoveToCrate"},
                {[](Opponent& o) { o.HideCrates(0); }, 2, "MoveRandomOnStage"},
                {[](Opponent& o) { o.ShowCrate(); }, 27, "MoveRandomOnStage"},
                {nothing, 3, "SearchCrate"},
                {nothing, 1, "MoveToCrate"}}},
        Script{"12 then 9: with no crate shown a walk of randomWalkTime ends in collecting, not a search",
               {{[](Opponent& o) { o.Place(*o.enemy, o.Clear()); }, 1, "MoveToCrate"},
                {[](Opponent& o) { o.HideCrates(0); }, 2, "MoveRandomOnStage"},
                {nothing, 27, "MoveRandomOnStage"},
                {nothing, 3, "CollectBricks"},
                {nothing, 1, "SearchCrate"},
                {nothing, 1, "MoveRandomOnStage"}}},
        Script{"12: with no crate shown the bricks lying about are fetched",
               {{[](Opponent& o) { o.Place(*o.enemy, o.Clear()); }, 1, "MoveToCrate"},
                {[](Opponent& o) {
                     o.HideCrates(0);
                     o.LooseBrick(o.Clear() + glm::vec3(0, 0, 3));
                 },
                 2, "MoveRandomOnStage"},
                {[](Opponent& o) {
                     o.StepUntil([&] { return std::string_view(o.StateOf(*o.enemy)) != "MoveRandomOnStage"; }, 120);
                 },
                 0, "CollectBricks"},
                {[](Opponent& o) {
                     ASSERT_EQ(o.enemy->targetBricks.size(), 1u);
                     EXPECT_NEAR(glm::distance(*o.AgentOf(*o.enemy).Destination(), o.Clear() + glm::vec3(0, 0, 3)),
                                 0.0f, 0.05f);
                 },
                 1, "CollectBricks"}}},
        Script{"6 and 7: the put-down lays the bomb; then away for the countdown and half a second",
               {{[](Opponent& o) { o.Place(*o.enemy, *o.enemy->TargetCratePos); }, 2, "DropBomb"},
                {[](Opponent& o) { o.StepUntil([&] { return !o.enemy->_bomb->CanDrop(); }, 60); }, 1, "MoveToPos"},
                {[](Opponent& o) {
                     // Towards one unit ahead of where it stood when it set itself up.
                     EXPECT_NEAR(glm::distance(*o.AgentOf(*o.enemy).Destination(), o.start + glm::vec3(0, 0, 1)), 0.0f,
                                 0.05f);
                     // The tick after the one that took its time in the state past countdown + 0.5 s.
                     int ticks = 1;
                     for (; ticks < 300 && std::string_view(o.StateOf(*o.enemy)) == "MoveToPos"; ++ticks) o.Step();
                     const float wait = o.enemy->_bomb->Countdown() + 0.5f;
                     EXPECT_GT((ticks - 1) / 60.0f, wait);
                     EXPECT_LE((ticks - 2) / 60.0f, wait + 1e-4f);
                 },
                 0, "CollectBricks"}}},
        Script{"9: collecting with nothing in reach and nothing on the back goes back to the search",
               {{[](Opponent& o) {
                     o.Place(*o.enemy, o.Clear());
                     o.Hit();
                 },
                 0, "CollectBricks"},
                {nothing, 1, "SearchCrate"}}},
        Script{"8 then 10: with bricks on the back to the boat, until the back is empty",
               {{[](Opponent& o) {
                     o.Place(*o.enemy, o.Clear());
                     o.Carry(*o.enemy);
                     o.Hit();
                 },
                 1, "MoveToBoat"},
                {nothing, 60, "MoveToBoat"},
                {[](Opponent& o) {
                     o.scene.Destroy(o.enemy->_collector->BrickContainer()->Children().back()->Owner());
                 },
                 1, "SearchCrate"}}}),
    [](const auto& info) { return CaseName(info.param.rules); });

TEST_F(Opponent, AHitWhileCollectingKeepsTheWorkListAndSearchesNothingNew) {
    Place(*enemy, Clear());
    LooseBrick(Clear() + glm::vec3(3, 0, 0));
    LooseBrick(Clear() + glm::vec3(0, 0, 3));
    Hit();
    ASSERT_STREQ(StateOf(*enemy), "CollectBricks");
    ASSERT_EQ(enemy->targetBricks.size(), 2u);
    LooseBrick(Clear() + glm::vec3(-3, 0, 0));
    engine::LogCapture log;
    enemy->HitReact();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"disabled"});  // no exit, so no "Remained brick:"
    EXPECT_STREQ(StateOf(*enemy), "CollectBricks");
    EXPECT_EQ(enemy->targetBricks.size(), 2u);
}

TEST_F(Opponent, AHitInAnyOtherStateCollectsAfreshAndLeavesTheAgentOffWhileStopped) {
    Place(*enemy, Clear());
    Step();
    ASSERT_STREQ(StateOf(*enemy), "MoveToCrate");
    LooseBrick(Clear() + glm::vec3(3, 0, 0));
    engine::LogCapture log;
    enemy->HitReact();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"disabled"});
    EXPECT_STREQ(StateOf(*enemy), "CollectBricks");
    EXPECT_EQ(enemy->targetBricks.size(), 1u);
    EXPECT_FALSE(enemy->isCharacterEnabled);
    EXPECT_FALSE(AgentOf(*enemy).Enabled());
}

TEST_F(Opponent, ABrickItCannotReachIsGivenUpAfterASecondOfStandingAtIt) {
    Place(*enemy, Clear());
    LooseBrick(Clear() + glm::vec3(3, 2.5f, 0));  // up where its reach does not get
    Hit();
    ASSERT_EQ(enemy->targetBricks.size(), 1u);
    StepSeconds(1.0f);  // there, and standing
    EXPECT_EQ(enemy->targetBricks.size(), 1u);
    StepSeconds(1.0f);
    EXPECT_TRUE(enemy->targetBricks.empty());
    EXPECT_STRNE(StateOf(*enemy), "CollectBricks");
}

TEST_F(Opponent, TheEndOfTheHitAnimationBringsItBackUnlessSomethingElseStoppedIt) {
    enemy->HitReact();
    ASSERT_FALSE(enemy->isCharacterEnabled);
    StepSeconds(1.0f);
    EXPECT_TRUE(enemy->isCharacterEnabled);
    EXPECT_TRUE(AgentOf(*enemy).Enabled());

    // Stopped by the match loop (or a boat trip, or the pause key): a hit keeps it stopped.
    enemy->DisableCharacter();
    enemy->HitReact();
    StepSeconds(1.0f);
    EXPECT_FALSE(enemy->isCharacterEnabled);
    EXPECT_FALSE(AgentOf(*enemy).Enabled());

    // A hit, then a stop before the animation ends: the stop wins.
    enemy->EnableCharacter();
    enemy->HitReact();
    Step(10);
    enemy->DisableCharacter();
    StepSeconds(1.0f);
    EXPECT_FALSE(enemy->isCharacterEnabled);
}

TEST_F(Opponent, ThePauseKeyTogglesItUntilTheMatchEnds) {
    ASSERT_EQ(enemy->pausePlayKeyCode, engine::KeyCode::Alpha1);
    {
        engine::LogCapture log;
        Press(engine::KeyCode::Alpha1);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"disabled"});
    }
    EXPECT_FALSE(enemy->isCharacterEnabled);
    EXPECT_FALSE(AgentOf(*enemy).Enabled());
    Press(engine::KeyCode::Alpha1);
    EXPECT_TRUE(enemy->isCharacterEnabled);
    EXPECT_FALSE(Enemy(2).isCharacterEnabled);  // each opponent has its own key

    enemy->OnGameEnd(true);  // the player won
    EXPECT_TRUE(AnimatorOf(*enemy).IsTriggerSet("Failed"));
    EXPECT_FALSE(enemy->isCharacterEnabled);
    Press(engine::KeyCode::Alpha1);
    EXPECT_FALSE(enemy->isCharacterEnabled);
    enemy->EnableCharacter();
    EXPECT_FALSE(enemy->isCharacterEnabled);
}

TEST_F(Opponent, ABoatTripEndsInARandomWalkWithAnEmptyWorkList) {
    Place(*enemy, Clear());
    LooseBrick(Clear() + glm::vec3(3, 0, 0));
    Hit();
    ASSERT_EQ(enemy->targetBricks.size(), 1u);
    engine::GameObject& landing = Object("Landing", Clear(-1.0f));
    enemy->StartRoutine(enemy->JumpOn(&enemy->Node()));  // anywhere to stand on; it only disables
    Step(90);
    const engine::RoutineHandle trip = enemy->StartRoutine(enemy->JumpOff(&landing.Node()));
    EXPECT_TRUE(enemy->targetBricks.empty());
    StepSeconds(0.55f);  // the jump itself: enabled again and on the next stage, the state as it was
    EXPECT_TRUE(enemy->isCharacterEnabled);
    EXPECT_EQ(enemy->stageID, 1);
    StepSeconds(0.15f);
    EXPECT_STREQ(StateOf(*enemy), "MoveRandomOnStage");
    EXPECT_TRUE(trip.Done());
}

TEST_F(Opponent, AMatchThatEndsDuringABoatTripSetsNoStateAfterIt) {
    Place(*enemy, Clear());
    Hit();
    ASSERT_STREQ(StateOf(*enemy), "CollectBricks");
    engine::GameObject& landing = Object("Landing", Clear(-1.0f));
    const engine::RoutineHandle trip = enemy->StartRoutine(enemy->JumpOff(&landing.Node()));
    enemy->OnGameEnd(false);
    StepSeconds(1.0f);
    EXPECT_TRUE(trip.Done());
    EXPECT_FALSE(enemy->isCharacterEnabled);
    EXPECT_STREQ(StateOf(*enemy), "CollectBricks");
}

// Its look for bombs asks only about the bombs themselves: one that code just moved is where
// the look finds it, without the rest of the world being brought up to date first.
TEST_F(Opponent, SeesAHostileBombWhereItWasPutThisFrameAndNeverItsOwn) {
    Place(*enemy, Clear());
    Step();
    // The shipped bombs' trigger, which the fixture's bombs lack.
    auto giveTrigger = [](Bomb& bomb) {
        auto& sphere = bomb.Owner().AddComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.3f;
    };
    Bomb& hostile = *Character(0)._bomb;
    hostile.Drop(stages[1]->Node().Position());
    giveTrigger(hostile);
    giveTrigger(*enemy->_bomb);
    Step();
    const glm::vec3 at = enemy->Node().Position();
    hostile.Node().SetPosition(at + glm::vec3(enemy->bombSearchRadius - 0.5f, 0, 0));
    enemy->OnUpdate();
    EXPECT_EQ(enemy->_enemyBomb.Get(), &hostile.Node()) << "moved into reach";
    hostile.Node().SetPosition(at + glm::vec3(enemy->bombSearchRadius + 1.0f, 0, 0));
    enemy->OnUpdate();
    EXPECT_EQ(enemy->_enemyBomb.Get(), nullptr) << "moved out of reach";
    enemy->_bomb->Drop(at + glm::vec3(1, 0, 0));
    enemy->OnUpdate();
    EXPECT_EQ(enemy->_enemyBomb.Get(), nullptr) << "its own bomb";
}

TEST_F(Opponent, SpeedIsOneWhileTheAgentMovesAndZeroWhenItStands) {
    Place(*enemy, Clear());
    Step(10);  // on its way to a crate
    EXPECT_EQ(AnimatorOf(*enemy).GetFloat("Speed"), 1.0f);
    AgentOf(*enemy).SetEnabled(false);  // a standing agent
    Step();
    EXPECT_EQ(AnimatorOf(*enemy).GetFloat("Speed"), 0.0f);
}

}  // namespace
}  // namespace gametest
