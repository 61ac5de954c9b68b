/*
 * Checks in which frame animation events fire, in what order and on which object. Most tests step
 * a Rig by fixed time steps and compare its call log, whose entries start with the frame number,
 * so a call that is early, late, missing or doubled shows up as a different list. The expected
 * frames follow from the event times, the frame rate and whether a state is entered by a
 * transition or is the starting one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AnimatorRig.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {

TEST(AnimatorEvents, FireOncePerPassInTheFrameThatReachesThem) {
    // Frame 1 plays Idle and switches; the new state plays from frame 2, so an event at t
    // seconds fires in frame 1 + ceil(t * fps).
    const std::map<std::string, std::function<void(Animator&)>> scenarios = {
        {"run", [](Animator& a) { a.SetFloat("Speed", 1); }},
        {"put down", [](Animator& a) { a.SetTrigger("PutDown"); }},
        {"hit", [](Animator& a) { a.SetTrigger("GetHit"); }},
    };
    struct Case {
        const char* scenario;
        int fps;
        int frames;
        std::vector<std::string> calls;
    };
    // For example, at 60 fps the step at 0.12 s needs ceil(7.2) = 8 frames and fires in frame 9;
    // its second pass, at 0.62 s, needs ceil(37.2) = 38 and fires in frame 39.
    const std::vector<Case> cases = {
        // Steps at 0.12 and 0.37 s of a 0.5 s loop, for one second of running.
        {"run", 60, 61, {"9 PlayStepFX 0", "24 PlayStepFX 1", "39 PlayStepFX 0", "54 PlayStepFX 1"}},
        {"run", 30, 31, {"5 PlayStepFX 0", "13 PlayStepFX 1", "20 PlayStepFX 0", "28 PlayStepFX 1"}},
        // The drop at 0.26 s of a clip that plays once and is left after 0.61 s.
        {"put down", 60, 120, {"17 DropDown"}},
        {"put down", 30, 60, {"9 DropDown"}},
        // The event at the very end of the 0.53 s hit.
        {"hit", 60, 120, {"33 EnableCharacter"}},
        {"hit", 30, 60, {"17 EnableCharacter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + " at " + std::to_string(c.fps));
        Rig rig;
        scenarios.at(c.scenario)(rig.animator);
        rig.Frames(c.frames, 1.0f / c.fps);
        EXPECT_EQ(rig.calls, c.calls);
    }
}

TEST(AnimatorEvents, AnEventAtTheClipsEndFiresBeforeTheExitTransitionLeaves) {
    Rig rig;
    rig.animator.SetTrigger("GetHit");
    rig.Frames(1);
    // Frame 1 enters Hit, and 0.53 s at 60 fps takes 32 more frames, so the event and the exit
    // fall in the same frame 33.
    EXPECT_EQ(rig.FrameLeaving("Hit", 1.0f / 60), 33u);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"33 EnableCharacter"}));
}

TEST(AnimatorEvents, LoopingClipRepeatsEveryEventEachPassEvenWithinOneFrame) {
    AnimatorController c;
    // Authored out of order, with each kind of argument.
    c.clips = {{"Spin",
                0.5f,
                {{.time = 0.37f, .operation = "Scale", .floatArgument = 0.5f},
                 {.time = 0.0f, .operation = "Say", .stringArgument = "start"},
                 {.time = 0.5f, .operation = "PlayStepFX", .intArgument = 3}}}};
    c.states = {{"Spin", "Spin", true}};
    Rig rig(c);

    // Spin is the starting state, so it plays from frame 1 and its event at time 0 fires there.
    // The third frame crosses the end at 0.5 s: the end event comes first, then the next pass's
    // start event.
    rig.Frames(3, 0.2f);  // [0, 0.2], (0.2, 0.4], (0.4, 0.6]
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"1 Say start", "2 Scale 0.500000", "3 PlayStepFX 3",
                                                   "3 Say start"}));
    rig.calls.clear();
    // In running time the events lie at 0.87, 1.0, 1.0, 1.37, 1.5 and 1.5 s; at a shared time the
    // ending pass goes before the starting one.
    rig.Frames(1, 1.0f);  // (0.6, 1.6]: two pass ends and most of a third pass
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"4 Scale 0.500000", "4 PlayStepFX 3", "4 Say start",
                                                   "4 Scale 0.500000", "4 PlayStepFX 3", "4 Say start"}));
    // 1.6 s of a 0.5 s clip is 3.2 passes; the phase keeps only the fraction.
    EXPECT_NEAR(rig.animator.NormalizedTime(), 3.2f, 1e-5f);
    EXPECT_NEAR(rig.animator.Current().phase, 0.2f, 1e-5f);
}

TEST(AnimatorEvents, ReachOnlyTheAnimatorsObjectAndAMissingReceiverIsReportedOnce) {
    AnimatorController c;
    c.clips = {{"Sail", 0.5f, {{0.11f, "DropDown"}, {0.2f, "Nobody"}}}};
    c.states = {{"Sail", "Sail", true}};

    LogCapture log;
    std::vector<std::string> boatCalls, groupCalls;
    Scene scene;
    GameObject& boat = scene.CreateObject("boat");
    GameObject& group = scene.CreateObject("group", &boat.Node());
    boat.AddComponent<Recorder>(boatCalls);
    group.AddComponent<Recorder>(groupCalls);
    group.AddComponent<Animator>(c);
    // One second is two passes, so "Nobody" comes up twice, at 0.2 and 0.7 s, yet one warning is
    // expected.
    for (int i = 0; i < 60; ++i) scene.Frame(1.0f / 60);

    EXPECT_TRUE(boatCalls.empty());
    EXPECT_EQ(groupCalls, (std::vector<std::string>{"7 DropDown", "37 DropDown"}));
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{
                                  "Animator on boat/group: no component has the operation \"Nobody\" of an "
                                  "animation event"}));
}

TEST(AnimatorEvents, AnEventThatRemovesItsObjectEndsTheFramesEvents) {
    for (std::string removal : {"Vanish", "Hide"}) {
        SCOPED_TRACE(removal);
        AnimatorController c;
        c.clips = {{"Clip", 1.0f, {{0.1f, removal}, {0.2f, "DropDown"}}}};
        c.states = {{"Clip", "Clip"}};
        Rig rig(c);
        // The first frame spans both events, so DropDown is due in the very frame in which the
        // object goes; the second frame shows that it does not come late either.
        rig.Frames(2, 0.25f);
        EXPECT_EQ(rig.calls, (std::vector<std::string>{"1 " + removal}));
    }
}

}  // namespace
}  // namespace engine::testing
