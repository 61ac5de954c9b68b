/*
 * Checks the life of a single brick: resting in its crate, thrown out by a blast, recoloured,
 * landing, flying to a boat or gliding into a stack, and returning home. A brick is built, an
 * operation is called on it, frames are stepped, and the outcome is read from its parent, shown
 * colour, body and collider, plus a counter hooked to OnPlaced that tells how often it came home.
 * Timed operations are routines whose first part runs inside the starting call, so some checks
 * hold before any step.
 */
#include "BrickFixture.h"

#include "engine/core/Log.h"

namespace gametest {
namespace {

constexpr glm::vec4 White{1, 1, 1, 1};

class BrickTest : public Bricks {
protected:
    // The crate hangs 5 units above the ground's top, so a brick released from it has a fall
    // before it can land.
    BrickTest() : crate(Object("Crate", {0, 5, 0})) {}
    engine::GameObject& crate;
};

TEST_F(BrickTest, HomeIsWhiteWhateverTheColourSaysAndEveryReturnIsAnnounced) {
    engine::GameObject& slot = Object("Slot", {0, 0.5f, 0}, &crate.Node());
    slot.Node().SetLocalScale({2, 2, 2});
    // The colour is set before the creation step runs; creation leaves the field at Orange but
    // shows the brick white.
    RealBrick& brick = MakeBrick<RealBrick>(scene, &slot.Node(), {0.1f, 0.2f, 0.3f}, true, [](RealBrick& b) {
        SetField(b, "_brickGameColor", GameColors::Orange);
    });
    EXPECT_EQ(brick.BrickGameColor(), GameColors::Orange);
    EXPECT_TRUE(Near(Shown(brick), White));
    auto placed = CountPlaced(brick);

    brick.Explode({5, 5, 0}, 4.0f, 3.0f, GameColors::Blue);
    EXPECT_EQ(brick.Node().Parent(), nullptr);
    EXPECT_TRUE(Near(brick.Node().LossyScale(), {2, 2, 2}));  // detached at its world size
    StepSeconds(0.5f);

    brick.ResetParent();
    // The second call finds the brick already home and still raises OnPlaced, so listeners must
    // accept repeated announcements.
    brick.ResetParent();
    EXPECT_EQ(*placed, 2);
    EXPECT_EQ(brick.BrickGameColor(), GameColors::White);
    EXPECT_TRUE(Near(Shown(brick), White));
    EXPECT_EQ(brick.Node().Parent(), &slot.Node());
    // The home pose is the local one from creation, so the slot's scale of 2 plays no part in it.
    EXPECT_TRUE(Near(brick.Node().LocalPosition(), {0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(Near(brick.Node().LocalScale(), {1, 1, 1}));
    EXPECT_TRUE(Body(brick).isKinematic);
    EXPECT_FALSE(Collider(brick).Enabled());
    EXPECT_TRUE(Near(Body(brick).Velocity(), glm::vec3(0.0f)));
}

TEST_F(BrickTest, ABlastPushesAwayFromItsCentreAndRecoloursEvenWithoutAPush) {
    scene.System<engine::PhysicsWorld>().SetGravity(glm::vec3(0.0f));
    struct Case {
        glm::vec3 center;
        glm::vec3 velocity;
    };
    // The push has the blast's force as its speed, at 3 or 4 units alike: from {-3, 5, 0} the
    // brick at {0, 5, 0} gets direction {1, 0, 0} times 6. A centre on the brick leaves no
    // direction to normalise and must give zero velocity.
    const Case cases[] = {
        {{-3, 5, 0}, {6, 0, 0}},   // from the left: pushed right with the full force
        {{0, 5, 4}, {0, 0, -6}},   // from ahead: pushed back
        {{0, 5, 0}, {0, 0, 0}},    // at the brick itself: no direction, no push
    };
    for (const Case& c : cases) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node());
        crate.SetActive(false);  // a hidden crate's brick is shown by the blast
        brick.Explode(c.center, 6.0f, 100.0f, GameColors::Orange);
        EXPECT_TRUE(brick.Owner().ActiveInHierarchy());
        EXPECT_FALSE(Body(brick).isKinematic);
        EXPECT_TRUE(Collider(brick).Enabled());
        EXPECT_EQ(brick.BrickGameColor(), GameColors::Orange);
        Step();
        EXPECT_TRUE(Near(Body(brick).Velocity(), c.velocity, 1e-3f)) << c.center.x << "," << c.center.z;
        crate.SetActive(true);
        scene.Destroy(brick.Owner());
    }
}

TEST_F(BrickTest, AFadeEndsOnItsColourAndASecondOneStartsFromWhatIsShown) {
    RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node());
    SetField(brick, "colorChangeTime", 1.0f);
    brick.SetColor(GameColors::Blue);
    StepSeconds(0.5f);
    // With a fade of 1 s, half a second gives the even mix of White and Blue, which is also where
    // the next fade starts.
    const glm::vec4 halfWay = Shown(brick);
    EXPECT_TRUE(Near(halfWay, (White + GameColorValues::Of(GameColors::Blue)) * 0.5f)) << halfWay.x;

    brick.SetColor(GameColors::Orange);  // its first step runs at once
    const glm::vec4 orange = GameColorValues::Of(GameColors::Orange);
    // One frame of 1/60 s in a 1 s fade covers a sixtieth of the way from the mixed colour, not
    // from White or Blue.
    EXPECT_TRUE(Near(Shown(brick), halfWay + (orange - halfWay) / 60.0f));
    StepSeconds(1.1f);
    // Compared exactly, not with Near: the fade must finish on the target colour itself.
    EXPECT_EQ(Shown(brick), orange);
}

TEST_F(BrickTest, RecolouringAHiddenBrickSendsItHome) {
    RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node(), {0, 1, 0});
    auto placed = CountPlaced(brick);
    brick.ClearParent();
    brick.Node().SetPosition({7, 7, 7});
    brick.Owner().SetActive(false);
    // On an inactive brick SetColor does not keep the Red: it returns the brick to its slot as
    // ResetParent does, white and announced once.
    brick.SetColor(GameColors::Red);
    EXPECT_EQ(*placed, 1);
    EXPECT_EQ(brick.BrickGameColor(), GameColors::White);
    EXPECT_EQ(brick.Node().Parent(), &crate.Node());
}

TEST_F(BrickTest, GrayBricksAreCollectibleAgainOnlyAfterTheyLand) {
    RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node());
    EXPECT_FALSE(brick.IsCollectible());
    // Force 0 releases the brick without a push, so it drops straight down and landing alone sets
    // the flag.
    brick.Explode({0, 5, 0}, 0.0f, 1.0f, GameColors::Red);
    StepSeconds(2.0f);  // falls 5 units onto the ground
    EXPECT_TRUE(brick.IsCollectible());

    brick.SetColor(GameColors::Orange);
    EXPECT_TRUE(brick.IsCollectible()) << "only Gray takes collectibility away";
    brick.Node().SetPosition({0, 3, 0});
    brick.SetColor(GameColors::Gray);
    EXPECT_FALSE(brick.IsCollectible());
    StepSeconds(0.3f);
    EXPECT_FALSE(brick.IsCollectible()) << "still in the air";
    StepSeconds(1.5f);
    EXPECT_TRUE(brick.IsCollectible());

    brick.ResetParent();
    EXPECT_TRUE(brick.IsCollectible()) << "going home keeps it";
}

TEST_F(BrickTest, TouchingAPlayerDoesNotMakeItCollectible) {
    engine::GameObject& player = Object("Player", {0, 0.5f, 0});
    player.SetTag(std::string(Tags::Player));
    // The box tops out at height 1; the brick, 0.3 high and centred at 1.5, falls 0.35 onto it.
    player.AddComponent<engine::BoxCollider>().size = {2, 1, 2};
    RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node());
    brick.Explode({0, 5, 0}, 0.0f, 1.0f, GameColors::Red);
    brick.Node().SetPosition({0, 1.5f, 0});  // lands on the player's box, not the ground
    StepSeconds(1.0f);
    EXPECT_FALSE(brick.IsCollectible());
}

TEST_F(BrickTest, TheSeaSendsLooseBricksHomeAsVolumeOrAsSolid) {
    for (bool seaIsTrigger : {true, false}) {
        // At x = 30 the water lies beyond the ground, which ends at x = 20, so the ground cannot
        // stop the brick first.
        engine::GameObject& water = Object("Water", {30, -0.5f, 0});
        water.SetTag(std::string(Tags::Sea));
        auto& box = water.AddComponent<engine::BoxCollider>();
        box.size = {10, 1, 10};
        box.isTrigger = seaIsTrigger;
        RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node(), {0, 1, 0});
        auto placed = CountPlaced(brick);
        brick.Explode({30, 5, 0}, 0.0f, 1.0f, GameColors::Red);
        brick.Node().SetPosition({30, 2, 0});
        StepSeconds(1.5f);
        EXPECT_EQ(*placed, 1) << seaIsTrigger;
        EXPECT_EQ(brick.Node().Parent(), &crate.Node()) << seaIsTrigger;
        EXPECT_FALSE(brick.IsCollectible()) << seaIsTrigger;
        scene.Destroy(water);
        scene.Destroy(brick.Owner());
    }
}

TEST_F(BrickTest, AFakeBrickBouncesOnceThenDropsThroughAndGoesHomeWithAPuff) {
    FakeBrick& brick = MakeBrick<FakeBrick>(scene, &crate.Node(), {0, 1, 0}, true, [this](FakeBrick& b) {
        engine::GameObject& puff = scene.CreateObject("Puff", &b.Node());
        auto& effect = puff.AddComponent<engine::ParticleSystem>();
        effect.duration = 0.05f;
        SetField(b, "fx", &puff);
        // This and the trigger flag below are set opposite to what the checks expect, which shows
        // that the creation step resets them.
        SetField(b, "_isCollectible", true);
        b.Owner().GetComponent<engine::BoxCollider>()->isTrigger = true;
    });
    EXPECT_FALSE(brick.IsCollectible());
    EXPECT_FALSE(Collider(brick).isTrigger);
    auto placed = CountPlaced(brick);

    engine::LogCapture log;
    // The first throw bounces, turns the collider into a trigger and falls through the ground;
    // isJumped and the trigger outlast the return, so the second throw falls through without a
    // bounce.
    for (int throwing = 0; throwing < 2; ++throwing) {
        brick.Explode({0, 5, 1}, 1.0f, 1.0f, GameColors::Red);
        float sawPuff = -1.0f;
        // Gives up after 180 frames, 3 s; otherwise ends in the frame the count rises, so the
        // clock read below is the time of homecoming.
        for (int frame = 0; frame < 180 && *placed == throwing; ++frame) {
            Step();
            if (sawPuff < 0.0f && brick.fx->IsEmitting()) sawPuff = static_cast<float>(scene.GetClock().time);
        }
        ASSERT_EQ(*placed, throwing + 1) << "throw " << throwing;
        ASSERT_GE(sawPuff, 0.0f);
        EXPECT_NEAR(scene.GetClock().time - sawPuff, 0.25, 1.5 / 60.0) << "home a quarter second after the puff";
        EXPECT_TRUE(brick.isJumped);
        EXPECT_TRUE(Collider(brick).isTrigger);
        EXPECT_FALSE(brick.IsCollectible());
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"jumped"}) << "one bounce in a match";
}

TEST_F(BrickTest, AFakeBrickDoesNotBounceOffABoat) {
    engine::GameObject& boat = Object("Boat", {30, -0.5f, 0});
    boat.SetTag(std::string(Tags::Boat));
    boat.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
    FakeBrick& brick = MakeBrick<FakeBrick>(scene, &crate.Node());
    engine::LogCapture log;
    brick.Explode({30, 5, 0}, 0.0f, 1.0f, GameColors::Red);
    brick.Node().SetPosition({30, 2, 0});
    StepSeconds(1.5f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(brick.isJumped);
    EXPECT_FALSE(Collider(brick).isTrigger);
}

// Every entry into the ground or a boat sends the brick home once more, a quarter second
// later, also when the first return has already put it back into its hidden crate.
TEST_F(BrickTest, AFakeBricksEveryReturnComesEvenIntoAHiddenCrate) {
    FakeBrick& brick = MakeBrick<FakeBrick>(scene, &crate.Node());
    auto placed = CountPlaced(brick);
    engine::GameObject& boat = Object("Boat", {30, -0.5f, 0});
    boat.SetTag(std::string(Tags::Boat));
    auto& boatVolume = boat.AddComponent<engine::BoxCollider>();
    auto& groundVolume = *scene.Find("Ground")->GetComponent<engine::BoxCollider>();
    brick.Explode({0, 5, 1}, 0.0f, 1.0f, GameColors::Red);
    crate.SetActive(false);  // a burst crate is hidden while its bricks are out

    // Called directly to fix the times: entries at 0 and 0.1 s are due home at 0.25 and 0.35 s.
    // One return has come at 0.3 s, both at 0.5 s.
    brick.OnTriggerEnter(groundVolume);
    StepSeconds(0.1f);
    brick.OnTriggerEnter(boatVolume);
    StepSeconds(0.2f);
    ASSERT_EQ(*placed, 1);
    EXPECT_FALSE(brick.Owner().ActiveInHierarchy()) << "home in the hidden crate";
    StepSeconds(0.2f);
    EXPECT_EQ(*placed, 2) << "the second return is not cancelled by the crate being hidden";
}

TEST_F(BrickTest, AFlightToABoatArrivesThenGoesHomeAFrameLater) {
    Object("Managers").AddComponent<GameManager>();
    Step();  // the game state's first frame switches the haptics on
    engine::GameObject& stack = Object("PlayerStack", {0, 2, 0});
    RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node(), {0, 1, 0});
    auto placed = CountPlaced(brick);
    brick.SetParent(&stack.Node(), {0, 0, 0});
    const glm::vec3 to{10, 2, 0};
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // Another object runs the flight, and its first part is done when StartRoutine returns: the
    // pulse, the release from the stack and the kinematic body show before a frame is stepped.
    Object("Boat").AddComponent<Runner>().StartRoutine(brick.MoveTo(to, turned, 0.5f));
    EXPECT_EQ(services.haptics.Played(), std::vector<engine::HapticPulse>{engine::HapticPulse::Light});
    EXPECT_EQ(brick.Node().Parent(), nullptr);
    EXPECT_TRUE(Body(brick).isKinematic);

    int frames = 1;  // the start ran the first step
    glm::vec3 last = brick.Node().Position();
    glm::quat lastTurn = brick.Node().Rotation();
    while (*placed == 0 && frames < 60) {
        // Taken before each step, so after the loop these hold the pose of the last frame before
        // the brick went home.
        last = brick.Node().Position();
        lastTurn = brick.Node().Rotation();
        Step();
        ++frames;
    }
    EXPECT_TRUE(Near(last, to, 1e-3f)) << "arrived the frame before going home";
    EXPECT_NEAR(std::abs(glm::dot(lastTurn, turned)), 1.0f, 1e-4f);
    EXPECT_GE(frames, 31);  // 0.5 s at 1/60 s, and one frame more
    EXPECT_LE(frames, 32);
    EXPECT_EQ(brick.Node().Parent(), &crate.Node());
}

TEST_F(BrickTest, AFlightWithNoTimeGoesHomeAtOnceAndOnlyAPlayersStackPulses) {
    Object("Managers").AddComponent<GameManager>();
    // Haptics have to be on here too, or the empty list at the end would say nothing about the
    // stack.
    Step();
    engine::GameObject& stack = Object("EnemyStack");
    RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node());
    auto placed = CountPlaced(brick);
    brick.SetParent(&stack.Node(), {0, 0, 0});
    // With zero time the whole flight runs inside this call, so the brick is home without a step.
    Object("Boat").AddComponent<Runner>().StartRoutine(brick.MoveTo(glm::vec3(3), glm::quat(1, 0, 0, 0), 0.0f));
    EXPECT_EQ(*placed, 1);
    EXPECT_TRUE(services.haptics.Played().empty());
}

TEST_F(BrickTest, AGlideEndsOnItsSlotUnturnedAndWithNoTimeStaysPut) {
    engine::GameObject& container = Object("Stack", {5, 2, 0});
    // Turned by -90 degrees about x, the container's local z points up: slot {0, 0, 0.7} is 0.7
    // above it. The glide must bring the brick to that same turn, leaving its local rotation at
    // identity, whose w is 1.
    container.Node().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    engine::Component& runner = Object("Stacker").AddComponent<Runner>();

    RealBrick& gliding = MakeBrick<RealBrick>(scene, nullptr, {0, 0, 0});
    gliding.ClearParent();
    runner.StartRoutine(gliding.MoveTo(engine::Ref<engine::Transform>(&container.Node()), {0, 0, 0.7f}, 0.25f));
    EXPECT_EQ(gliding.Node().Parent(), &container.Node());
    EXPECT_TRUE(Body(gliding).isKinematic);
    EXPECT_FALSE(Collider(gliding).Enabled());
    StepSeconds(0.3f);
    EXPECT_TRUE(Near(gliding.Node().LocalPosition(), {0, 0, 0.7f}));
    EXPECT_NEAR(std::abs(gliding.Node().LocalRotation().w), 1.0f, 1e-5f);

    RealBrick& instant = MakeBrick<RealBrick>(scene, nullptr, {1, 2, 3});
    instant.ClearParent();
    // Zero time changes the parent and makes the body kinematic but leaves the brick at its world
    // position, not at the slot.
    runner.StartRoutine(instant.MoveTo(engine::Ref<engine::Transform>(&container.Node()), {0, 0, 0}, 0.0f));
    EXPECT_EQ(instant.Node().Parent(), &container.Node());
    EXPECT_TRUE(Near(instant.Node().Position(), {1, 2, 3}));
    EXPECT_TRUE(Body(instant).isKinematic);
}

TEST_F(BrickTest, WithoutARendererABrickWarnsOnceAndStillWorks) {
    // The capture has to exist before the brick, since the warning comes during creation.
    engine::LogCapture log;
    RealBrick& brick = MakeBrick<RealBrick>(scene, &crate.Node(), {0, 0, 0}, false);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Add Renderer"});
    brick.SetColor(GameColors::Blue);
    StepSeconds(1.2f);
    EXPECT_EQ(brick.BrickGameColor(), GameColors::Blue);
}

}  // namespace
}  // namespace gametest
