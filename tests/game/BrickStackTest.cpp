#include "RoadFixture.h"

namespace gametest {
namespace {

class BrickStackTest : public Roads {
protected:
    // The step runs the character's first frame before a test begins. Home stands about 28 units
    // away, so bricks resting there are out of the player's reach.
    BrickStackTest() : player(Walker({0, 1, 0})), home(Object("Home", {20, 1, 20})) { Step(); }

    // A loose brick lying at the player's feet, in a colour, landed or not.
    RealBrick& LooseBrick(GameColors color, bool collectible, glm::vec3 at = {5, 1.2f, 0}) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
        brick.ClearParent();
        brick.Node().SetPosition(at);
        // Written straight into the fields: SetColor would start a fade, and for Gray would take
        // collectibility away.
        SetField(brick, "_brickGameColor", color);
        SetField(brick, "_isCollectible", collectible);
        return brick;
    }
    // Walks the player onto the point in one move, so its volume meets what lies there.
    void Visit(glm::vec3 at) {
        // The height is fixed at 1 and only x and z of the point are used.
        player.Node().SetPosition({at.x, 1.0f, at.z});
        Step();
    }
    // A pickup sets the parent before the glide ends, so this is true while the brick is still on
    // its way.
    bool Stacked(const Brick& brick) const { return brick.Node().Parent() == player._collector->BrickContainer(); }
    std::vector<RealBrick*> Stack(int count) {
        std::vector<RealBrick*> bricks;
        for (int i = 0; i < count; ++i) {
            RealBrick& brick = MakeBrick<RealBrick>(scene, &home.Node());
            // Parents the bricks by hand, without the Light pulse of a pickup; three bricks get
            // local z 0, 0.35 and 0.7, the spacing that pickups also use.
            brick.SetParent(player._collector->BrickContainer(), {0, 0, 0.35f * static_cast<float>(i)});
            bricks.push_back(&brick);
        }
        return bricks;
    }

    PlayerControl& player;
    engine::GameObject& home;
};

TEST_F(BrickStackTest, PicksUpOnlyLandedBricksOfItsColourOrGray) {
    scene.System<engine::PhysicsWorld>().SetGravity(glm::vec3(0.0f));  // the bricks stay where they are put
    struct Case {
        GameColors color;
        bool collectible;
        bool picked;
    };
    const Case cases[] = {
        {GameColors::Red, true, true},     {GameColors::Gray, true, true},     {GameColors::Orange, true, false},
        {GameColors::Red, false, false},   {GameColors::Gray, false, false},  {GameColors::White, true, false},
    };
    // Cases stand 3 units apart, at x = 3, 6 and so on to 18, so a brick left lying is not met
    // again on a later visit.
    float x = 3.0f;
    for (const Case& c : cases) {
        RealBrick& brick = LooseBrick(c.color, c.collectible, {x, 1.3f, -5});
        Visit({x, 1, -5});
        EXPECT_EQ(Stacked(brick), c.picked) << static_cast<int>(c.color) << " " << c.collectible;
        x += 3.0f;
    }
    FakeBrick& fake = MakeBrick<FakeBrick>(scene, &home.Node());
    // With no force the blast just releases the fake brick and colours it Red, the player's own
    // colour, so colour cannot be what keeps it off the stack.
    fake.Explode(fake.Node().Position(), 0.0f, 1.0f, GameColors::Red);
    fake.Node().SetPosition({x, 1.3f, -5});
    Visit({x, 1, -5});
    EXPECT_FALSE(Stacked(fake)) << "a fake brick is never picked up";
}

// The player runs at the open edge, through a brick of another colour lying there, and stops
// just short of the sea: the brick lies on where it was (a capsule that shoved it pushed it on
// towards the sea), while the player's own brick on the way is taken, and so is the other one
// by a character of its colour.
TEST_F(BrickStackTest, RunsThroughAnotherColoursBrickAtTheEdgeAndLeavesItWhereItLies) {
    RealBrick& own = LooseBrick(GameColors::Red, false, {17, 1.2f, 0});
    RealBrick& other = LooseBrick(GameColors::Orange, false, {19.55f, 1.2f, 0});
    int homecomings = 0;
    other.OnPlaced.Add([&] { ++homecomings; });
    StepSeconds(1.0f);  // both come to rest on the ground
    const glm::vec3 lying = other.Node().Position();
    ASSERT_NEAR(lying.y, 1.15f, 0.02f);
    ASSERT_TRUE(own.IsCollectible() && other.IsCollectible()) << "landing makes them collectible";

    player.Node().SetPosition({14, 1, 0});
    player.EnableCharacter();
    input.SetStick({1, 0});
    for (int i = 0; i < 120; ++i) {
        // Held short of the edge (the ground ends at x = 20) with the stick still pushed, so no
        // bomb is dropped.
        if (player.Node().Position().x > 19.3f) MoverOf(player).CancelAction();
        Step();
    }
    EXPECT_GT(player.Node().Position().x, 19.3f) << "ran on through the brick";
    EXPECT_TRUE(Stacked(own));
    EXPECT_FALSE(Stacked(other));
    EXPECT_LT(glm::distance(other.Node().Position(), lying), 0.01f) << "not shoved";
    EXPECT_EQ(homecomings, 0) << "the sea did not take it";

    PlayerControl& orange = Walker({0, 1, 10});
    SetField(*orange._collector, "playerGameColor", GameColors::Orange);
    Step();
    orange.Node().SetPosition({19.0f, 1, 0});
    Step();
    EXPECT_EQ(other.Node().Parent(), orange._collector->BrickContainer());
}

TEST_F(BrickStackTest, TwoPickupsInOneStepStackAtConsecutiveSlotsAndGrayTakesTheColourAfterTheGlide) {
    scene.System<engine::PhysicsWorld>().SetGravity(glm::vec3(0.0f));
    RealBrick& first = LooseBrick(GameColors::Gray, true, {5, 1.3f, 0.3f});
    RealBrick& second = LooseBrick(GameColors::Red, true, {5, 1.3f, -0.3f});
    Visit({5, 1, 0});
    ASSERT_TRUE(Stacked(first) && Stacked(second));
    EXPECT_EQ(services.haptics.Played(),
              (std::vector<engine::HapticPulse>{engine::HapticPulse::Light, engine::HapticPulse::Light}));
    EXPECT_EQ(first.BrickGameColor(), GameColors::Gray) << "grey until its glide ends";
    StepSeconds(0.3f);
    const glm::vec3 a = first.Node().LocalPosition(), b = second.Node().LocalPosition();
    // Which brick is handled first is left open: one must be at 0 and the other 0.35 further.
    EXPECT_NEAR(std::abs(a.z - b.z), 0.35f, 1e-4f);
    EXPECT_NEAR(std::min(a.z, b.z), 0.0f, 1e-4f);
    EXPECT_EQ(first.BrickGameColor(), GameColors::Red);
}

TEST_F(BrickStackTest, AnotherColoursBlastScattersTheStackGrayAndHitsEvenAnEmptyOne) {
    std::vector<RealBrick*> bricks = Stack(3);
    player.EnableCharacter();
    engine::Animator& animator = *player.GetComponent<engine::Animator>();

    player._collector->Explode({3, 1, 0}, 6.0f, 2.0f, GameColors::Orange);
    EXPECT_EQ(player._collector->BrickCount(), 0);
    for (RealBrick* brick : bricks) {
        EXPECT_EQ(brick->Node().Parent(), nullptr);
        EXPECT_EQ(brick->BrickGameColor(), GameColors::Gray);
        EXPECT_FALSE(brick->IsCollectible());
    }
    EXPECT_TRUE(animator.IsTriggerSet("GetHit"));
    EXPECT_FALSE(player.GetComponent<engine::CharacterCapsule>()->Enabled()) << "the hit disables the character";
    EXPECT_EQ(services.haptics.Played(), std::vector<engine::HapticPulse>{engine::HapticPulse::Medium});

    animator.ResetTrigger("GetHit");
    player._collector->Explode({3, 1, 0}, 6.0f, 2.0f, GameColors::Blue);
    EXPECT_TRUE(animator.IsTriggerSet("GetHit")) << "an empty stack is hit too";

    // The next brick goes back to the bottom of the stack.
    scene.System<engine::PhysicsWorld>().SetGravity(glm::vec3(0.0f));
    RealBrick& next = LooseBrick(GameColors::Red, true, {-5, 1.3f, 0});
    Visit({-5, 1, 0});
    StepSeconds(0.3f);
    EXPECT_NEAR(next.Node().LocalPosition().z, 0.0f, 1e-4f);
}

TEST_F(BrickStackTest, ItsOwnColoursBlastLeavesTheStackAloneButStillPulses) {
    std::vector<RealBrick*> bricks = Stack(2);
    player._collector->Explode({1, 1, 0}, 6.0f, 2.0f, GameColors::Red);
    EXPECT_EQ(player._collector->BrickCount(), 2);
    EXPECT_FALSE(player.GetComponent<engine::Animator>()->IsTriggerSet("GetHit"));
    EXPECT_EQ(services.haptics.Played(), std::vector<engine::HapticPulse>{engine::HapticPulse::Medium});
}

TEST_F(BrickStackTest, AnOwnedOrBuildingBoatTakesNoBricks) {
    Boat& boat = MakeBoat({0, 1, 10}, 4);
    Step();
    Stack(2);
    // Another character's delivery is under way: this one waits for its end.
    engine::GameObject& other = Object("Other", {30, 1, 30});
    RealBrick& theirs = MakeBrick<RealBrick>(scene, &other.Node());
    theirs.SetColor(GameColors::Orange);
    // The routine runs on another object and starts at once, which makes the boat busy before the
    // next step.
    other.AddComponent<Runner>().StartRoutine(boat.AddBrickToBoat(&theirs, nullptr));
    ASSERT_TRUE(boat.IsConstructing());
    Visit({0, 1, 9.5f});
    Step(30);
    EXPECT_EQ(player._collector->BrickCount(), 2);
    StepSeconds(2.0f);
    EXPECT_EQ(player._collector->BrickCount(), 1) << "delivers once the boat is idle";

    // A boat the match loop has given to someone else.
    Visit({-5, 1, -5});
    PlayerControl& rival = Player({-20, 1, -20});
    Boat& owned = MakeBoat({12, 1, 10}, 4);
    Step();
    // MoveManual hands the boat to the rival while the player stands away from both boats with one
    // brick left, so the last check has something that could be delivered.
    rival.Owner().AddComponent<Runner>().StartRoutine(owned.MoveManual(&rival));
    StepSeconds(3.1f);
    ASSERT_EQ(owned.Owner(), &rival);
    Visit({12, 1, 9.5f});
    StepSeconds(1.0f);
    EXPECT_EQ(player._collector->BrickCount(), 1);
}

}  // namespace
}  // namespace gametest
