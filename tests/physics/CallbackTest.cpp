#include "engine/physics/CapsuleCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    // A trigger volume at the origin and a unit box at x = -3 that code walks through it.
    GameObject& zone = Object("zone", {0.0f, 0.0f, 0.0f});
    GameObject& mover = Object("mover", {-3.0f, 0.0f, 0.0f});

    void SetUp() override {
        Box(zone, glm::vec3(2.0f), true);
        Box(mover, glm::vec3(1.0f));
        world.SetGravity(glm::vec3(0.0f));
    }
    // Puts the mover at x, steps once and returns what was heard.
    Log StepTo(float x) {
        mover.Node().SetPosition({x, 0.0f, 0.0f});
        Step();
        return TakeLog();
    }
};

TEST_F(TriggerTest, EnterStayExitReachBothSidesInOrder) {
    Body(mover, 1.0f, true);
    Record(zone);
    Record(mover);
    EXPECT_EQ(StepTo(-2.0f), Log{});
    EXPECT_EQ(StepTo(-1.0f), (Log{"zone enter mover", "mover enter zone"}));
    EXPECT_EQ(StepTo(0.0f), (Log{"zone stay mover", "mover stay zone"}));
    EXPECT_EQ(StepTo(1.0f), (Log{"zone stay mover", "mover stay zone"}));
    EXPECT_EQ(StepTo(3.0f), (Log{"zone exit mover", "mover exit zone"}));
    EXPECT_EQ(StepTo(4.0f), Log{});
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReport) {
    Record(zone);
    for (float x : {-1.0f, 0.0f, 3.0f}) EXPECT_EQ(StepTo(x), Log{}) << x;
}

TEST_F(TriggerTest, DisabledOrDeactivatedColliderEndsItsPair) {
    Body(mover, 1.0f, true);
    Record(zone);
    StepTo(0.0f);
    StepTo(0.0f);

    mover.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(StepTo(0.0f), Log{"zone exit mover"});  // the mover's own object hears it too, but it has no recorder
    EXPECT_EQ(StepTo(0.0f), Log{});

    mover.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_EQ(StepTo(0.0f), Log{"zone enter mover"});
    mover.SetActive(false);
    EXPECT_EQ(StepTo(0.0f), Log{"zone exit mover"});
}

TEST_F(TriggerTest, DestroyedColliderEndsSilently) {
    Body(mover, 1.0f, true);
    Record(zone);
    StepTo(0.0f);
    scene.Destroy(mover);
    Step(2);
    EXPECT_EQ(TakeLog(), Log{});
}

// Listeners may tear down anything, including objects of pairs still waiting in this step.
struct Destroyer : Component, TriggerListener {
    void OnTriggerEnter(Collider&) override {
        for (Rigidbody* rb : GetScene().FindComponents<Rigidbody>()) GetScene().Destroy(rb->Owner());
    }
};

TEST_F(TriggerTest, ListenerDestroyingObjectsMidDispatchIsSafe) {
    Record(zone);
    zone.AddComponent<Destroyer>();
    std::vector<GameObject*> visitors;
    for (int i = 0; i < 5; ++i) {
        GameObject& v = Object("visitor", {0.0f, 0.0f, 0.1f * i});
        Box(v, glm::vec3(0.5f));
        Body(v, 1.0f, true);
        Record(v);
    }
    Step(3);
    // The first enter reaches the zone's recorder, then every visitor is gone and the events
    // still queued for them are dropped.
    EXPECT_EQ(TakeLog(), Log{"zone enter visitor"});
    EXPECT_EQ(scene.FindComponents<Rigidbody>().size(), 0u);
}

// A pair whose enter was never heard owes no exit.
struct Disabler : Component, TriggerListener {
    Collider* victim = nullptr;
    void OnTriggerEnter(Collider&) override { victim->SetEnabled(false); }
};

TEST_F(TriggerTest, ColliderDisabledBeforeItsEnterWasHeardGetsNoExit) {
    Body(mover, 1.0f, true);
    GameObject& second = Object("second", {0.0f, 0.0f, 0.5f});
    Collider& victim = Box(second, glm::vec3(0.5f));
    Body(second, 1.0f, true);
    Record(second);
    Record(zone);
    zone.AddComponent<Disabler>().victim = &victim;

    EXPECT_EQ(StepTo(0.0f), (Log{"zone enter mover"}));
    EXPECT_EQ(StepTo(0.0f), (Log{"zone stay mover"}));
}

TEST_F(PhysicsTest, ColliderOnChildOfBodyReportsToBothObjects) {
    world.SetGravity(glm::vec3(0.0f));
    GameObject& zone = Object("zone", {0.0f, 0.0f, 0.0f});
    Box(zone, glm::vec3(2.0f), true);
    GameObject& body = Object("body", {-3.0f, 0.0f, 0.0f});
    Body(body, 1.0f, true);
    GameObject& hand = scene.CreateObject("hand", &body.Node());
    Box(hand, glm::vec3(0.5f));
    Record(body);
    Record(hand);

    body.Node().SetPosition({0.0f, 0.0f, 0.0f});  // the child moves with its parent
    Step();
    EXPECT_EQ(TakeLog(), (Log{"hand enter zone", "body enter zone"}));
}

TEST_F(PhysicsTest, ContactBeginsWithNormalTowardsEachSideAndEnds) {
    GameObject& floor = Floor();
    floor.SetTag("Ground");
    GameObject& brick = Object("brick", {0.0f, 1.0f, 0.0f});
    Box(brick, glm::vec3(0.5f));
    Rigidbody& rb = Body(brick);
    Recorder& onBrick = Record(brick);
    Recorder& onFloor = Record(floor);

    Step(60);
    EXPECT_EQ(TakeLog(), (Log{"floor begin brick", "brick begin floor"}));  // floor was made first
    ASSERT_EQ(onBrick.beginNormals.size(), 1u);
    EXPECT_NEAR(onBrick.beginNormals[0].y, 1.0f, 1e-3f);
    EXPECT_NEAR(onFloor.beginNormals[0].y, -1.0f, 1e-3f);

    rb.AddForce({0.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    Step(5);
    EXPECT_EQ(TakeLog(), (Log{"floor end brick", "brick end floor"}));
}

// A body that turns into a trigger on touching the ground drops through it and then meets
// the ground as a volume: the contact ends and an overlap begins.
TEST_F(PhysicsTest, ColliderTurningTriggerSwitchesFromContactToOverlap) {
    GameObject& floor = Floor();
    GameObject& brick = Object("brick", {0.0f, 1.0f, 0.0f});
    BoxCollider& box = Box(brick, glm::vec3(0.5f));
    Body(brick);
    struct TurnTrigger : Component, ContactListener {
        BoxCollider* box = nullptr;
        void OnContactBegin(const Contact&) override { box->isTrigger = true; }
    };
    brick.AddComponent<TurnTrigger>().box = &box;
    Record(floor);

    Step(120);
    const Log seen = TakeLog();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "floor begin brick");
    EXPECT_EQ(seen[1], "floor end brick");
    EXPECT_EQ(seen[2], "floor enter brick");
    EXPECT_EQ(seen.back(), "floor exit brick");  // fell out of the bottom of the slab
    EXPECT_LT(brick.Node().Position().y, -1.0f);
}

// A trigger against a capsule decides overlap without Bullet's penetration search: it must
// still see the capsule while only grazing it, while swallowing its core, and let go once
// clear, whatever the trigger's shape and whichever of the two entered the world first.
TEST_F(PhysicsTest, TriggerSeesACapsuleItGrazesOrSwallows) {
    world.SetGravity(glm::vec3(0.0f));
    enum class Shape { Box, Sphere, Capsule };
    const std::pair<Shape, std::string> shapes[] = {
        {Shape::Box, "box"}, {Shape::Sphere, "sphere"}, {Shape::Capsule, "capsule"}};
    for (const auto& [shape, name] : shapes)
        for (const bool triggerFirst : {true, false}) {
            const std::string what = name + (triggerFirst ? " entering first" : " entering second");
            auto addTrigger = [&] {
                GameObject& zone = Object("zone", {2.0f, 0.0f, 0.0f});
                if (shape == Shape::Box) Box(zone, glm::vec3(1.0f), true);
                if (shape == Shape::Sphere) {
                    auto& sphere = zone.AddComponent<SphereCollider>();
                    sphere.radius = 0.5f;
                    sphere.isTrigger = true;
                }
                if (shape == Shape::Capsule) {
                    auto& capsule = zone.AddComponent<CapsuleCollider>();
                    capsule.isTrigger = true;
                }
                Record(zone);
                return &zone;
            };
            GameObject* zone = triggerFirst ? addTrigger() : nullptr;
            GameObject& walker = Object("walker", {0.0f, 0.0f, 0.0f});
            walker.AddComponent<CharacterCapsule>();  // radius 0.5, from y = -1 to 1
            if (!zone) zone = addTrigger();
            Step();
            ASSERT_EQ(TakeLog(), Log{}) << what << ": apart";

            zone->Node().SetPosition({0.95f, 0.0f, 0.0f});
            Step();
            EXPECT_EQ(TakeLog(), Log{"zone enter walker"}) << what << ": grazing";
            zone->Node().SetPosition({0.0f, 0.1f, 0.0f});
            Step();
            EXPECT_EQ(TakeLog(), Log{"zone stay walker"}) << what << ": around the capsule's core";
            zone->Node().SetPosition({1.1f, 0.0f, 0.0f});
            Step();
            EXPECT_EQ(TakeLog(), Log{"zone exit walker"}) << what << ": clear again";
            scene.Destroy(*zone);
            scene.Destroy(walker);
            Step();
        }
}

}  // namespace
}  // namespace physics_test
