/*
 * Checks when an animator changes state, what that does to its triggers, clip time and fade, and
 * how it reports names or kinds that do not fit. Most tests set parameters on a Rig, step a known
 * number of frames and read the state back; a transition is taken during a frame, not at the
 * moment a parameter is set. The tests of warnings start a log capture before building the rig, so
 * messages from its creation are caught too. The last test leaves the rig aside and checks the
 * type registration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnimatorRig.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {

using enum ParameterKind;
using enum ConditionMode;

TEST(AnimatorConditions, EachModeHoldsOnlyForItsValues) {
    struct Case {
        const char* name;
        AnimatorParameter parameter;
        AnimatorCondition condition;
        std::function<void(Animator&)> act;
        bool fires;
    };
    // The parameter's name has a space, as game names may.
    const std::string p = "Fall Dawn";
    // A parameter's third value is its starting number and its fourth its starting bool, so "float
    // not below" starts at 1 and "bool false" at true. Without these the tested condition would
    // hold, or not, for the wrong reason.
    const std::vector<Case> cases = {
        {"float above", {p, Float}, {p, Greater, 0.5f}, [&](Animator& a) { a.SetFloat(p, 1); }, true},
        {"float at threshold", {p, Float}, {p, Greater, 0.5f}, [&](Animator& a) { a.SetFloat(p, 0.5f); }, false},
        {"float below", {p, Float, 1}, {p, Less, 0.5f}, [&](Animator& a) { a.SetFloat(p, 0); }, true},
        {"float not below", {p, Float, 1}, {p, Less, 0.5f}, [](Animator&) {}, false},
        {"bool true", {p, Bool}, {p, True}, [&](Animator& a) { a.SetBool(p, true); }, true},
        {"bool left false", {p, Bool}, {p, True}, [](Animator&) {}, false},
        {"bool false", {p, Bool, 0, true}, {p, False}, [&](Animator& a) { a.SetBool(p, false); }, true},
        {"trigger set", {p, Trigger}, {p, True}, [&](Animator& a) { a.SetTrigger(p); }, true},
        {"trigger reset", {p, Trigger}, {p, True},
         [&](Animator& a) {
             a.SetTrigger(p);
             a.ResetTrigger(p);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatorController controller;
        controller.parameters = {c.parameter};
        // The first state is the starting one. The transition has no exit time, so one frame is
        // enough to take it.
        controller.states = {{"A"}, {"B"}};
        controller.transitions = {{"A", "B", {c.condition}}};
        Rig rig(controller);
        c.act(rig.animator);
        rig.Frames(1);
        EXPECT_EQ(rig.animator.CurrentState(), c.fires ? "B" : "A");
        if (c.parameter.kind == Trigger) {
            // Holds in both trigger cases: one was used up by the transition, the other was reset
            // before the frame.
            EXPECT_FALSE(rig.animator.IsTriggerSet(p));
        }
    }
}

TEST(AnimatorTransitions, TriggerIsConsumedOnceAndWaitsForATransitionThatUsesIt) {
    Rig rig;
    Animator& a = rig.animator;
    a.SetTrigger("GetHit");
    rig.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Hit");
    EXPECT_FALSE(a.IsTriggerSet("GetHit"));
    rig.Frames(10);
    EXPECT_EQ(a.CurrentState(), "Hit");
    // Frame 1 enters Hit at time 0 and ten more frames play 10/60 s of 0.53 s, about 0.314. A
    // trigger still set would restart Hit through the any-state transition and keep this near 0.
    EXPECT_NEAR(a.NormalizedTime(), 10 / 60.0f / 0.53f, 1e-4f);  // not restarted by the spent trigger

    // Nothing leaves Hit on PutDown: the trigger stays set until Idle can use it.
    a.SetTrigger("PutDown");
    EXPECT_GT(rig.FrameLeaving("Hit", 1.0f / 60), 0u);
    EXPECT_EQ(a.CurrentState(), "Idle");
    // Leaving Hit and using the trigger take two frames, as a frame makes one transition here.
    // Idle can use it at once because HasBomb starts out true.
    EXPECT_TRUE(a.IsTriggerSet("PutDown"));
    rig.Frames(1);
    EXPECT_EQ(a.CurrentState(), "PutDown");
    EXPECT_FALSE(a.IsTriggerSet("PutDown"));
}

TEST(AnimatorTransitions, AllConditionsMustHold) {
    Rig rig;
    Animator& a = rig.animator;
    a.SetBool("HasBomb", false);
    a.SetTrigger("PutDown");
    rig.Frames(5);
    EXPECT_EQ(a.CurrentState(), "Idle");
    EXPECT_TRUE(a.IsTriggerSet("PutDown"));  // an unused trigger is not consumed
    // The trigger set before the five frames is still waiting, so the bool alone completes the
    // pair.
    a.SetBool("HasBomb", true);
    rig.Frames(1);
    EXPECT_EQ(a.CurrentState(), "PutDown");
}

TEST(AnimatorTransitions, AnyStateComesFirstAndMayRestartItsTarget) {
    Rig rig;
    Animator& a = rig.animator;
    a.SetFloat("Speed", 1);
    rig.Frames(1);
    ASSERT_EQ(a.CurrentState(), "Run");

    // Run -> Idle holds as well, but the any-state transition is tested first.
    a.SetFloat("Speed", 0);
    // GetHit is set together with the lower speed, so both transitions are open in the same frame
    // and only their order decides.
    a.SetTrigger("GetHit");
    rig.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Hit");

    rig.Frames(10);
    a.SetTrigger("GetHit");
    rig.Frames(1);
    EXPECT_EQ(a.CurrentState(), "Hit");
    // Without a restart Hit would have played 11 frames by now, about 0.35 of its clip.
    EXPECT_EQ(a.NormalizedTime(), 0.0f);
}

TEST(AnimatorTransitions, ExitTimeWaitsForTheClipAndTheCrossFadeRunsItsDuration) {
    struct Case {
        int fps;
        uint64_t leaves;  // frame 1 enters PutDown; its 0.61 s clip ends in this frame
    };
    // 0.61 s is 36.6 frames at 60 fps and 18.3 at 30, rounded up to 37 and 19; the 1 is the frame
    // that enters PutDown.
    for (Case c : {Case{60, 1 + 37}, Case{30, 1 + 19}}) {
        SCOPED_TRACE(c.fps);
        const float dt = 1.0f / c.fps;
        Rig rig;
        Animator& a = rig.animator;
        a.SetTrigger("PutDown");
        rig.Frames(1, dt);
        ASSERT_EQ(a.CurrentState(), "PutDown");
        EXPECT_EQ(rig.FrameLeaving("PutDown", dt), c.leaves);
        EXPECT_EQ(a.CurrentState(), "Idle");
        EXPECT_EQ(a.Previous().state, "PutDown");
        EXPECT_EQ(a.Previous().phase, 1.0f);  // a finished clip holds its last pose
        EXPECT_EQ(a.BlendWeight(), 0.0f);

        rig.Frames(2, dt);  // of the 0.1 s fade
        // Two frames make a third of the fade at 60 fps and two thirds at 30.
        EXPECT_NEAR(a.BlendWeight(), 2 * dt / 0.1f, 1e-4f);
        // The fade lasts fps / 10 frames, 6 or 3, of which two have run. This steps 5 or 2 more,
        // one beyond the end, so rounding in the summed time cannot leave it unfinished.
        rig.Frames(c.fps / 10 - 1, dt);
        EXPECT_EQ(a.Previous().state, "");
        EXPECT_EQ(a.BlendWeight(), 1.0f);
    }
}

TEST(AnimatorParameters, UnknownNamesAndWrongKindsAreIgnoredWithOneWarningEach) {
    LogCapture log;
    Rig rig;
    Animator& a = rig.animator;
    // Three rounds repeat the same mistakes, through setters and getters alike, yet one warning
    // for each parameter is expected.
    for (int i = 0; i < 3; ++i) {
        a.SetFloat("Sped", 1);
        a.SetTrigger("Speed");
        a.SetBool("Fall Dawn", true);
        EXPECT_EQ(a.GetFloat("Sped"), 0.0f);
        EXPECT_FALSE(a.IsTriggerSet("Speed"));
        rig.Frames(1);
    }
    // The refused calls must leave no trace: "Speed" is still 0 and the trigger unset, so no
    // transition out of Idle was open.
    EXPECT_EQ(a.CurrentState(), "Idle");
    EXPECT_EQ(a.GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(a.IsTriggerSet("Fall Dawn"));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                  "Animator on character: no parameter \"Sped\"; ignored",
                                  "Animator on character: parameter \"Speed\" is not a Trigger; ignored",
                                  "Animator on character: parameter \"Fall Dawn\" is not a Bool; ignored",
                              }));
}

TEST(AnimatorController, AuthoredMistakesAreReportedAtCreationAndLeftOut) {
    AnimatorController c;
    c.parameters = {{"Speed", Float}, {"HasBomb", Bool}, {"Speed", Trigger}};
    c.clips = {{"Run", 0.5f, {{0.7f, "PlayStepFX", 1}}}};
    // Run names a missing clip but stays a usable state, as the end of this test shows by entering
    // it.
    c.states = {{"Idle"}, {"Run", "Sprint", true}, {"Jump"}};
    c.transitions = {
        {"Idle", "Fly", {}},
        {"Idle", "Jump", {{"JumpTo"}}},
        {"Idle", "Jump", {{"HasBomb", Greater, 0.5f}}},
        {"Idle", "Run", {{"Speed", Greater, 0.5f}}},
    };
    LogCapture log;
    Rig rig(c);
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "Animator on character: parameter \"Speed\" is declared twice; the first counts",
                  "Animator on character: event \"PlayStepFX\" of clip \"Run\" lies outside the clip; it fires at its "
                  "edge",
                  "Animator on character: state \"Run\" plays no clip: there is no clip \"Sprint\"",
                  "Animator on character: transition 0 (Idle -> Fly) is left out: there is no state \"Fly\"",
                  "Animator on character: transition 1 (Idle -> Jump) is left out: there is no parameter \"JumpTo\"",
                  "Animator on character: transition 2 (Idle -> Jump) is left out: Bool \"HasBomb\" cannot be tested "
                  "with Greater",
              }));
    rig.animator.SetBool("HasBomb", true);
    rig.Frames(1);
    // The transition to Fly has no conditions and HasBomb is now true, so staying in Idle shows
    // that the faulty transitions are really gone.
    EXPECT_EQ(rig.animator.CurrentState(), "Idle");
    rig.animator.SetFloat("Speed", 1);
    rig.Frames(1);
    // The one sound transition still works, and setting "Speed" as a number shows that its first
    // declaration, the Float, is in force.
    EXPECT_EQ(rig.animator.CurrentState(), "Run");
}

TEST(AnimationTypes, AnimatorIsRegisteredWithItsAuthoredLists) {
    ComponentTypes types;
    RegisterAnimationTypes(types);
    const ComponentTypes::Type* type = types.Find("Animator");
    ASSERT_NE(type, nullptr);
    auto component = type->create();
    ASSERT_NE(dynamic_cast<Animator*>(component.get()), nullptr);

    // Collects the field names in the order Reflect reports them and ignores their values and
    // limits, so the comparison below also fixes the order.
    struct Names final : Fields {
        std::vector<std::string> names;
        void Value(std::string_view name, FieldValue, const FieldLimits&) override { names.emplace_back(name); }
    } fields;
    component->Reflect(fields);
    EXPECT_EQ(fields.names, (std::vector<std::string>{"parameters", "states", "clips", "transitions"}));
}

}  // namespace
}  // namespace engine::testing
