#include "CharacterFixture.h"

namespace gametest {
namespace {

TEST_F(Characters, FirstFrameMarksBombAndStackAsThePlayers) {
    PlayerControl& player = Player();
    EXPECT_FALSE(player._bomb->isPlayerBomb);
    Step();
    EXPECT_TRUE(player._bomb->isPlayerBomb);
    EXPECT_TRUE(player._collector->isPlayer);
    EXPECT_EQ(player._collector->_character.Get(), &player);
}

TEST_F(Characters, ACharacterAtHeightZeroDiesThatFrame) {
    PlayerControl& high = Player({0, 0.001f, 0});
    PlayerControl& low = Player({5, 0.0f, 0});
    Step(3);  // not started, so nothing moves them
    EXPECT_TRUE(high.Owner().ActiveSelf());
    EXPECT_FALSE(low.Owner().ActiveSelf());
    EXPECT_FALSE(low.GetComponent<engine::CharacterCapsule>()->Enabled());
}

TEST_F(Characters, HasBombSetsTheFlagForAnyNonZero) {
    PlayerControl& player = Player();
    const std::pair<int, bool> cases[] = {{0, false}, {2, true}, {1, true}, {-1, true}};
    for (auto [value, flag] : cases) {
        player.HasBomb(value);
        EXPECT_EQ(AnimatorOf(player).GetBool("HasBomb"), flag) << value;
    }
}

TEST_F(Characters, EnablingKeepsSpeedDisablingClearsItThroughTheMover) {
    Ground();
    PlayerControl& player = Player();
    Step();
    AnimatorOf(player).SetFloat("Speed", 1.0f);
    player.EnableCharacter();
    EXPECT_EQ(AnimatorOf(player).GetFloat("Speed"), 1.0f);
    EXPECT_TRUE(MoverOf(player).Activated());
    player.DisableCharacter();
    EXPECT_EQ(AnimatorOf(player).GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(MoverOf(player).Activated());
    EXPECT_FALSE(player.GetComponent<engine::CharacterCapsule>()->Enabled());
}

TEST_F(Characters, LettingGoOfTheStickPutsTheBombDownOnlyWhenReadyAndNotNearABoat) {
    Ground();
    PlayerControl& player = Player();
    Step();
    player.EnableCharacter();
    engine::Animator& animator = AnimatorOf(player);

    input.SetStick({0, 1});
    Step(5);
    input.SetStick({0, 0});
    Step();
    EXPECT_TRUE(animator.IsTriggerSet("PutDown"));
    animator.ResetTrigger("PutDown");

    // The put-down animation's drop moment lays the bomb one unit ahead.
    player.DropDown();
    EXPECT_FALSE(player._bomb->CanDrop());
    EXPECT_EQ(player._bomb->Node().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(player._bomb->Node().Position(), player.Node().Position() + player.Node().Forward()),
                0.0f, 1e-4f);

    input.SetStick({1, 0});
    Step(3);
    input.SetStick({0, 0});
    Step();
    EXPECT_FALSE(animator.IsTriggerSet("PutDown"));  // the bomb is not ready
    Step();
    EXPECT_FALSE(animator.IsTriggerSet("PutDown"));  // and the release is not reported again

    // Countdown 1 s, away 0.2 s, recharge 1 s: then the bomb is back and tells the character.
    StepSeconds(2.4f);
    ASSERT_TRUE(player._bomb->CanDrop());
    EXPECT_EQ(player._bomb->Node().Parent(), &player.Node());
    EXPECT_TRUE(animator.GetBool("HasBomb"));

    player.isNearBoat = true;
    input.SetStick({1, 0});
    Step(3);
    input.SetStick({0, 0});
    Step();
    EXPECT_FALSE(animator.IsTriggerSet("PutDown"));
    // Near the boat the stick was not tested; afterwards it compares with the rest it saw last,
    // so the release made near the boat is not reported late.
    player.isNearBoat = false;
    Step();
    EXPECT_FALSE(animator.IsTriggerSet("PutDown"));
}

TEST_F(Characters, EndReactionsPlayTheirAnimationAndDisable) {
    Ground();
    PlayerControl& winner = Player();
    PlayerControl& loser = Player({4, 1, 0});
    Step();
    winner.EnableCharacter();
    loser.EnableCharacter();
    winner.OnGameEnd(true);
    loser.OnGameEnd(false);
    EXPECT_TRUE(AnimatorOf(winner).IsTriggerSet("Victory"));
    EXPECT_FALSE(AnimatorOf(winner).IsTriggerSet("Failed"));
    EXPECT_TRUE(AnimatorOf(loser).IsTriggerSet("Failed"));
    EXPECT_FALSE(MoverOf(winner).Activated());
    EXPECT_FALSE(MoverOf(loser).Activated());
}

TEST_F(Characters, HitReactionDisablesUntilTheAnimationEnablesAgain) {
    Ground();
    PlayerControl& player = Player();
    Step();
    player.EnableCharacter();
    player.HitReact();
    EXPECT_TRUE(AnimatorOf(player).IsTriggerSet("GetHit"));
    EXPECT_FALSE(MoverOf(player).Activated());
    EXPECT_TRUE(player.CallOperation("EndHitReact"));  // the hit animation's last event
    EXPECT_TRUE(MoverOf(player).Activated());
}

TEST_F(Characters, HitEndDoesNotRestartACharacterStoppedForAnotherReason) {
    Ground();
    PlayerControl& player = Player();
    Step();
    player.HitReact();  // hit while the match loop holds the player (before play, after the end)
    player.EndHitReact();
    EXPECT_FALSE(MoverOf(player).Activated());

    player.EnableCharacter();
    player.HitReact();
    player.DisableCharacter();  // stopped again before the clip ends, as a boat trip does
    player.EndHitReact();
    EXPECT_FALSE(MoverOf(player).Activated());
}

// Carries a character onto a boat node and off it at a landing point, as a boat does.
struct Ferry : engine::Component {
    engine::Ref<CharacterBase> rider;
    engine::Ref<engine::Transform> deck, landing;
    bool onBoard = false, done = false;
    engine::Routine Trip() {
        co_await StartRoutine(rider->JumpOn(deck));
        onBoard = true;
        co_await engine::WaitSeconds{1.0f};
        co_await StartRoutine(rider->JumpOff(landing));
        done = true;
    }
};

TEST_F(Characters, BoatJumpsRideAlongAndRaiseOneStageChange) {
    Ground(1.0f, {20, 1, 20});
    Ground(1.0f, {20, 1, 20}, {0, 0, 40});
    PlayerControl& player = Player({0, 1, 8});
    engine::GameObject& deck = Object("Deck", {0, 0.5f, 12});
    engine::GameObject& landing = Object("Landing", {0, 1, 32});
    landing.Node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Step();
    player.EnableCharacter();
    player.Node().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    player.isNearBoat = true;
    AnimatorOf(player).SetTrigger("PutDown");

    int changes = 0;
    bool enabledWhenRaised = false;
    int stageWhenRaised = -1;
    player.OnStageChange.Add([&](CharacterBase& c) {
        ++changes;
        enabledWhenRaised = MoverOf(c).Activated();
        stageWhenRaised = c.stageID;
    });
    Ferry& ferry = Object("Ferry").AddComponent<Ferry>();
    ferry.rider = &player;
    ferry.deck = &deck.Node();
    ferry.landing = &landing.Node();
    ferry.StartRoutine(ferry.Trip());

    EXPECT_FALSE(MoverOf(player).Activated());
    EXPECT_FALSE(player.isNearBoat);
    EXPECT_FALSE(AnimatorOf(player).IsTriggerSet("PutDown"));
    EXPECT_TRUE(AnimatorOf(player).IsTriggerSet("JumpTo"));
    EXPECT_NEAR(glm::length(player.Node().Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    int frames = 0;
    while (!ferry.onBoard && frames < 200) {
        Step();
        ++frames;
    }
    // 0.5 s of jump and 0.5 s of waiting.
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 62);
    EXPECT_EQ(player.Node().Parent(), &deck.Node());
    const glm::vec3 target = deck.Node().Position() + glm::vec3(0, 0.5f, 0);
    const float gap = glm::distance(player.Node().Position(), target);
    EXPECT_GT(gap, 0.0f);  // stops just short of the target
    EXPECT_LT(gap, glm::distance(glm::vec3(0, 1, 8), target) / 20.0f);

    deck.Node().SetPosition({0, 0.5f, 30});  // the boat sails; the rider rides along
    EXPECT_NEAR(player.Node().Position().z, 30.0f, 0.2f);

    while (!ferry.done && frames < 400) {
        Step();
        ++frames;
    }
    ASSERT_TRUE(ferry.done);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stageWhenRaised, 1);
    EXPECT_TRUE(enabledWhenRaised);
    EXPECT_EQ(player.stageID, 1);
    EXPECT_EQ(player.Node().Parent(), nullptr);
    EXPECT_FALSE(player.isNearBoat);
    EXPECT_LT(glm::distance(player.Node().Position(), landing.Node().Position()), 0.2f);
    EXPECT_NEAR(glm::length(player.Node().Forward() - glm::vec3(1, 0, 0)), 0.0f, 0.1f);
    Step(30);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace gametest
