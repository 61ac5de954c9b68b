/*
 * Checks how ActionSchduler switches between the actions on one object, and how ActionController
 * drives it by kind. Stub actions append "start X" or "cancel X" to a global list, so each test
 * can compare the exact sequence of calls, not just the final state. The scheduler tests pass
 * actions directly; the last test goes through controllers, one of them on an object without a
 * scheduler.
 */
#include "GameFixture.h"

#include <string>
#include <vector>

#include "engine/physics/CharacterCapsule.h"
#include "game/movement/ActionController.h"
#include "game/movement/ActionSchduler.h"

namespace gametest {
namespace {

using Orvel::Core::ActionSchduler;
using Orvel::Core::ActionType;
using Orvel::Core::IAction;
using Orvel::Core::NullReferenceError;

// Shared by all the tests here, so the fixture empties it before each one.
std::vector<std::string> calls;

// It is both a component, so it can be attached to an object, and an IAction, so the scheduler can
// run it. The active flag follows the latest call, which lets a test see a cancel that left the
// action current.
struct TestAction : engine::Component, IAction {
    std::string name;
    ActionType type = ActionType::FreeMovement;
    bool active = false;
    explicit TestAction(std::string n, ActionType t = ActionType::FreeMovement) : name(std::move(n)), type(t) {}
    ActionType Type() const override { return type; }
    bool Activated() const override { return active; }
    void StartAction() override {
        active = true;
        calls.push_back("start " + name);
    }
    void CancelAction() override {
        active = false;
        calls.push_back("cancel " + name);
    }
};

class ActionFramework : public GameScene {
protected:
    void SetUp() override { calls.clear(); }
    engine::GameObject& o = Object("mover");
};

TEST_F(ActionFramework, StartingTheCurrentActionChangesNothing) {
    auto& a = o.AddComponent<TestAction>("A");
    auto& s = o.AddComponent<ActionSchduler>();
    s.StartAction(&a);
    s.StartAction(&a);
    EXPECT_EQ(calls, (std::vector<std::string>{"start A"}));
    EXPECT_EQ(s.CurrentAction().Get(), &a);
}

TEST_F(ActionFramework, NoneCancelsAndLeavesTheSchedulerIdle) {
    auto& a = o.AddComponent<TestAction>("A");
    auto& s = o.AddComponent<ActionSchduler>();
    s.CancelCurrentAction();  // idle: nothing to cancel
    // With nothing current, starting null is accepted and records nothing; the same holds for the
    // repeat after the cancel below.
    s.StartAction(nullptr);
    s.StartAction(&a);
    s.CancelCurrentAction();
    s.StartAction(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"start A", "cancel A"}));
    EXPECT_FALSE(s.CurrentAction());
}

// The scheduler uses the action passed in for its kind and then starts the first one of that kind
// on its own object. Asking for B therefore starts A. The second request compares B with the held
// A, finds them different, and so cancels and restarts A, giving "cancel A", "start A" in the
// middle of the list.
TEST_F(ActionFramework, AnActionOfTheSameKindStartsTheFirstRegistered) {
    auto& a = o.AddComponent<TestAction>("A");
    auto& b = o.AddComponent<TestAction>("B");
    auto& path = o.AddComponent<TestAction>("P", ActionType::PathFollowMovement);
    auto& s = o.AddComponent<ActionSchduler>();
    s.StartAction(&b);
    EXPECT_EQ(s.CurrentAction().Get(), &a);
    s.StartAction(&b);  // B is not the object held, so A restarts
    s.StartAction(&path);
    EXPECT_EQ(s.CurrentAction().Get(), &path);
    EXPECT_EQ(s.GetActionByType(ActionType::FreeMovement).Get(), &a);
    EXPECT_EQ(calls, (std::vector<std::string>{"start A", "cancel A", "start A", "cancel A", "start P"}));
}

// The current action is cancelled before the replacement is looked up. The mover has no
// PathFollowMovement action of its own, and the one passed in belongs to another object, so the
// lookup throws after A has already been cancelled, and A stays recorded as current.
TEST_F(ActionFramework, AMissingKindIsANullReferenceAfterTheCancel) {
    auto& a = o.AddComponent<TestAction>("A");
    auto& s = o.AddComponent<ActionSchduler>();
    engine::GameObject& other = Object("elsewhere");
    auto& foreign = other.AddComponent<TestAction>("X", ActionType::PathFollowMovement);
    s.StartAction(&a);
    EXPECT_THROW(s.StartAction(&foreign), NullReferenceError);
    EXPECT_EQ(calls, (std::vector<std::string>{"start A", "cancel A"}));
    EXPECT_EQ(s.CurrentAction().Get(), &a);  // still the cancelled one

    engine::GameObject& bare = Object("bare");
    auto& empty = bare.AddComponent<ActionSchduler>();
    // Passing a real action does not help: the lookup searches the scheduler's own object, which
    // has none.
    EXPECT_THROW(empty.StartAction(&a), NullReferenceError);
    EXPECT_THROW(empty.GetActionByType(ActionType::None), NullReferenceError);
}

TEST_F(ActionFramework, ControllerStartsByKindUntilStopAllActionsSwitchesItOffForGood) {
    using Orvel::Controllers::Playables::ActionController;
    auto& a = o.AddComponent<TestAction>("A");
    auto& capsule = o.AddComponent<engine::CharacterCapsule>();
    o.AddComponent<ActionSchduler>();
    auto& controller = o.AddComponent<ActionController>();
    engine::GameObject& lone = Object("no handler");
    auto& loneCapsule = lone.AddComponent<engine::CharacterCapsule>();
    auto& loneController = lone.AddComponent<ActionController>();
    Step();

    loneController.StartAction(ActionType::FreeMovement);  // nothing to start, no harm
    loneController.CancellAllActions();
    controller.StartAction(ActionType::FreeMovement);
    EXPECT_TRUE(a.active);
    // The call is static and works across the scene: it cancels A and disables the mover's
    // capsule. The object without a scheduler is passed over, so its capsule stays enabled.
    ActionController::StopAllActions(scene);
    EXPECT_FALSE(a.active);
    EXPECT_FALSE(capsule.Enabled());
    EXPECT_TRUE(loneCapsule.Enabled());
    // From here a start through the controller is ignored, so the second "start A" in the list
    // below comes from the direct call on the scheduler.
    controller.StartAction(ActionType::FreeMovement);
    EXPECT_FALSE(a.active);
    EXPECT_FALSE(ActionController::IsActive());
    o.GetComponent<ActionSchduler>()->StartAction(&a);  // the scheduler itself still works
    controller.CancellAllActions();                     // and so does cancelling
    EXPECT_EQ(calls, (std::vector<std::string>{"start A", "cancel A", "start A", "cancel A"}));
}

}  // namespace
}  // namespace gametest
