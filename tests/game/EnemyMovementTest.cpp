/*
 * Runs EnemyMovement on flat ground and checks how it closes in on a target, when it tells its
 * listeners, when it stands still and how it jumps on and off a boat. MakeMover builds the ground,
 * the capsule, the animator and the mover, and the tests then give it a target and step frames.
 * Tests that loop over cases empty the scene first, so no reference from one case may be used in
 * the next.
 */
#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/ai/EnemyController.h"
#include "game/movement/EnemyMovement.h"

namespace gametest {
namespace {

// The authored values of the examples: a tenth of the offset per frame at 60 frames a second.
struct TestEnemyMover : EnemyMovement {
    // With these values an offset of 10 gives a step of 1.0 in the first frame and 0.1 * 9 = 0.9
    // in the second.
    TestEnemyMover() {
        maxSpeed = 0.1f;
        transformInterpolater.vectorLerpCoefficient = 1.0f;
    }
    // A speed of zero keeps an activated mover in place, so its distance to the target stays what
    // the test set.
    void Hold() { maxSpeed = 0.0f; }
};

class EnemyMover : public GameScene {
protected:
    // A mover standing on wide ground whose top is at height 1, or `height` above it in the air.
    TestEnemyMover& MakeMover(bool start = true, float height = 0.0f, bool withController = false) {
        auto& box = Object("ground", {0, 0.5f, 0}).AddComponent<engine::BoxCollider>();
        // The box is 1 high and centred at 0.5, which puts its top at height 1.
        box.size = {400, 1, 400};
        engine::GameObject& o = Object("enemy", {0, 1 + height, 0});
        o.AddComponent<engine::CharacterCapsule>().center = {0, 1, 0};
        AddAnimator(o);
        auto& mover = o.AddComponent<TestEnemyMover>();
        if (withController) o.AddComponent<EnemyController>();
        if (start) mover.StartAction();
        return mover;
    }
    engine::Transform& Target(glm::vec3 at) { return Object("target", at).Node(); }
    static float Speed(const EnemyMovement& m) { return m.GetComponent<engine::Animator>()->GetFloat("Speed"); }
};

TEST_F(EnemyMover, CoversATenthOfTheRemainingOffsetEachFrameAndKeepsClosingInWithoutListeners) {
    TestEnemyMover& mover = MakeMover();
    const glm::vec3 start = mover.Node().Position();
    mover.SetTarget(&Target(start + glm::vec3(10, 0, 0)));
    Step();
    EXPECT_NEAR(mover.Node().Position().x - start.x, 1.0f, 1e-3f);
    Step();
    EXPECT_NEAR(mover.Node().Position().x - start.x, 1.9f, 1e-3f) << "0.9 in the second frame";
    EXPECT_EQ(Speed(mover), 1.0f);
    EXPECT_LT(glm::distance(mover.Node().Forward(), glm::vec3(1, 0, 0)), 1e-4f) << "turned at once";
    // After 62 frames in all, 10 * 0.9^62, or about 0.015, is left, which is inside the tolerance
    // of 0.02. The mover nears the target without ever passing it.
    Step(60);
    EXPECT_NEAR(mover.Node().Position().x - start.x, 10.0f, 0.02f) << "no listener: nothing stops it";
}

TEST_F(EnemyMover, ListenersRunInEveryFrameTheTargetIsStrictlyWithinReach) {
    struct Case {
        float distance;
        int calls;
    };
    // A distance of exactly 1.25 is out of reach and gives no calls, while 1.24 gives one call in
    // each of the three frames.
    for (Case c : {Case{1.25f, 0}, Case{1.24f, 3}}) {
        scene.Load(nullptr);
        TestEnemyMover& mover = MakeMover();
        Step();  // settled on the ground
        // The mover is held only after it has settled, because the target is placed relative to
        // its resting position.
        mover.Hold();
        engine::Transform& target = Target(mover.Node().Position() + glm::vec3(0, 0, c.distance));
        mover.SetTarget(&target);
        int calls = 0;
        mover.AddTargetReached([&](engine::Transform& reached, EnemyMovement& by) {
            EXPECT_EQ(&reached, &target);
            EXPECT_EQ(&by, &mover);
            ++calls;
        });
        Step(3);
        EXPECT_EQ(calls, c.calls) << c.distance;
    }
}

TEST_F(EnemyMover, RemovedListenersAreNotCalled) {
    TestEnemyMover& mover = MakeMover();
    Step();
    mover.Hold();
    // The target sits on the mover itself, so the distance is zero and the listener would run in
    // each frame.
    mover.SetTarget(&Target(mover.Node().Position()));
    int calls = 0;
    const auto id = mover.AddTargetReached([&](engine::Transform&, EnemyMovement&) { ++calls; });
    Step();
    mover.RemoveTargetReached(id);
    Step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(EnemyMover, StandsStillButFallsWhenNotFollowingOrInactive) {
    struct Case {
        const char* name;
        bool start;
        bool follow;
        bool target;
    };
    // Each case takes away one of the three things needed to move: following, activation or a
    // target.
    for (Case c : {Case{"following off", true, false, true}, Case{"inactive", false, true, true},
                   Case{"following without a target", true, true, false}}) {
        scene.Load(nullptr);
        TestEnemyMover& mover = MakeMover(c.start, 3.0f);
        mover.followTarget = c.follow;
        if (c.target) mover.SetTarget(&Target({10, 4, 0}));
        const glm::quat turned = mover.Node().Rotation();
        Step(30);
        EXPECT_NEAR(mover.Node().Position().x, 0.0f, 1e-4f) << c.name;
        // The mover starts at height 4, so it must have dropped more than one unit in the half
        // second.
        EXPECT_LT(mover.Node().Position().y, 3.0f) << c.name << ": gravity still pulls";
        EXPECT_EQ(Speed(mover), 0.0f) << c.name;
        EXPECT_EQ(mover.Node().Rotation(), turned) << c.name;
    }
}

TEST_F(EnemyMover, JumpsSwitchTheRouteControllerOffAtOnceAndOnAtOnceAndDoNotTurnTheMover) {
    for (bool withController : {true, false}) {
        scene.Load(nullptr);
        TestEnemyMover& mover = MakeMover(true, 0.0f, withController);
        Step();
        auto* controller = mover.GetComponent<EnemyController>();
        engine::Transform& boat = Target({6, 1, 0});
        const glm::quat turned = mover.Node().Rotation();
        engine::LogCapture log;
        // The routine runs up to its first wait inside StartRoutine, so the checks below hold
        // before any frame is stepped.
        mover.StartRoutine(mover.JumpOn(&boat));
        if (controller) {
            EXPECT_FALSE(controller->Enabled());
        }
        EXPECT_FALSE(mover.Activated());
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"jumpOn"});
        // Seventy frames are about 1.17 s, enough for the whole jump. On the way off, the 30
        // frames below end in mid-jump and the 40 after them finish it.
        Step(70);
        EXPECT_EQ(mover.Node().Parent(), &boat) << withController;
        EXPECT_EQ(mover.Node().Rotation(), turned) << "an inactive mover does not turn";

        mover.StartRoutine(mover.JumpOff());
        if (controller) {
            EXPECT_TRUE(controller->Enabled()) << "before the jump's first step";
        }
        Step(30);
        EXPECT_FALSE(mover.Activated()) << "until the jump ends";
        Step(40);
        EXPECT_TRUE(mover.Activated());
        EXPECT_EQ(mover.stageID, 1);
        EXPECT_EQ(mover.Node().Parent(), nullptr);
    }
}

}  // namespace
}  // namespace gametest
