/*
 * Starts coroutines on a component and checks in which frame their waits resume and what ends them
 * early. The coroutines of Host append a label and the current frame number to marks; the fixture
 * builds one object with a Host, steps the scene in frames of 1/60 s and hands the list to the
 * tests for comparison. Frame 0 means that no frame has run yet, and a coroutine started between
 * two frames records the number of the one that ran last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

constexpr float dt = 1.0f / 60;

// Records, per step of a routine, the frame it ran in.
struct Host : Component {
    std::vector<std::pair<std::string, uint64_t>> marks;
    void Mark(std::string what) { marks.emplace_back(std::move(what), Time().frame); }

    Routine Seconds() {
        Mark("begin");
        co_await WaitSeconds{0.5f};
        Mark("after 0.5 s");
    }
    Routine Frames() {
        Mark("begin");
        co_await NextFrame{};
        Mark("next");
        co_await NextFrame{};
        Mark("next");
    }
    Routine Ending() {
        Mark("begin");
        co_await EndOfFrame{};
        Mark("end");
    }
    bool flag = false;
    Routine Condition() {
        co_await WaitUntil([this] { return flag; });
        Mark("flag");
    }
    Routine Inner() {
        co_await NextFrame{};
        co_await NextFrame{};
        Mark("inner done");
    }
    Routine Outer() {
        co_await StartRoutine(Inner());
        Mark("outer resumed");
    }
    void OnLateUpdate() override { Mark("late"); }
};

struct Routines : ::testing::Test {
    Scene scene;
    GameObject& object = scene.CreateObject("o");
    Host& host = object.AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    // OnLateUpdate adds a "late" mark in the frames it runs, which would hide the routine's own
    // steps. They are left out unless a test needs the order within a frame.
    std::vector<std::pair<std::string, uint64_t>> Seen(bool withLate = false) {
        std::vector<std::pair<std::string, uint64_t>> out;
        for (auto& m : host.marks)
            if (withLate || m.first != "late") out.push_back(m);
        return out;
    }
};

using Marks = std::vector<std::pair<std::string, uint64_t>>;

TEST_F(Routines, StartingRunsToFirstWaitAtOnce) {
    host.StartRoutine(host.Frames());
    EXPECT_EQ(Seen(), (Marks{{"begin", 0}}));
    // The two waits resume in frames 1 and 2. The third frame finds the routine finished and must
    // add nothing.
    Frames(3);
    EXPECT_EQ(Seen(), (Marks{{"begin", 0}, {"next", 1}, {"next", 2}}));
}

TEST_F(Routines, SecondsUseScaledTime) {
    Frames(1);
    host.StartRoutine(host.Seconds());
    Frames(40);
    // started at t = 1/60; resumes in the first frame whose time reaches 31/60
    EXPECT_EQ(Seen(), (Marks{{"begin", 1}, {"after 0.5 s", 31}}));
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateInSameFrame) {
    Frames(1);
    // Frame 1 has left a "late" mark of its own; without this it would stand before "begin".
    host.marks.clear();
    host.StartRoutine(host.Ending());
    Frames(1);
    EXPECT_EQ(Seen(true), (Marks{{"begin", 1}, {"late", 2}, {"end", 2}}));
}

TEST_F(Routines, ConditionIsTestedOncePerFrame) {
    host.StartRoutine(host.Condition());
    Frames(3);
    EXPECT_TRUE(Seen().empty());
    // Set between frames 3 and 4, so the test made in frame 4 is the first that can pass.
    host.flag = true;
    Frames(1);
    EXPECT_EQ(Seen(), (Marks{{"flag", 4}}));
}

TEST_F(Routines, WaitingOnAnotherRoutineResumesWhenItFinishes) {
    // Inner runs to its first wait while Outer is being started, so its two waits end in frames 1
    // and 2. Outer must go on within frame 2, not a frame later.
    host.StartRoutine(host.Outer());
    Frames(3);
    EXPECT_EQ(Seen(), (Marks{{"inner done", 2}, {"outer resumed", 2}}));
}

TEST_F(Routines, DeactivationAndDestructionStopRoutines) {
    RoutineHandle h = host.StartRoutine(host.Frames());
    object.SetActive(false);
    EXPECT_TRUE(h.Done());
    // Switching the object on again must not revive the stopped routine: three more frames add no
    // "next".
    object.SetActive(true);
    Frames(3);
    EXPECT_EQ(Seen(), (Marks{{"begin", 0}}));

    RoutineHandle again = host.StartRoutine(host.Frames());
    // No frame is stepped after this, so the routine has to end within Destroy itself.
    scene.Destroy(object);
    EXPECT_TRUE(again.Done());
    EXPECT_EQ(scene.Routines().Count(), 0u);
}

TEST_F(Routines, DeactivatingAParentStopsChildRoutinesButDisablingDoesNot) {
    GameObject& child = scene.CreateObject("child", &object.Node());
    Host& inner = child.AddComponent<Host>();
    RoutineHandle kept = host.StartRoutine(host.Frames());
    host.SetEnabled(false);
    RoutineHandle h = inner.StartRoutine(inner.Frames());
    // The child goes inactive through its parent, without a SetActive call of its own.
    object.SetActive(false);
    EXPECT_TRUE(h.Done());
    EXPECT_TRUE(kept.Done());
}

TEST_F(Routines, StopAllRoutinesFromInsideARoutineEndsItAtItsNextWait) {
    struct SelfStopper : Component {
        int steps = 0;
        Routine Run() {
            ++steps;
            StopAllRoutines();
            ++steps;  // still runs: the routine ends at its next wait
            co_await NextFrame{};
            ++steps;
        }
    };
    auto& s = object.AddComponent<SelfStopper>();
    RoutineHandle h = s.StartRoutine(s.Run());
    Frames(2);
    EXPECT_EQ(s.steps, 2);
    EXPECT_TRUE(h.Done());
}

TEST_F(Routines, InactiveObjectCannotStartRoutines) {
    object.SetActive(false);
    LogCapture log;
    // The missing "begin" mark shows that the body did not run even to its first wait.
    RoutineHandle h = host.StartRoutine(host.Frames());
    EXPECT_FALSE(h.Valid());
    EXPECT_TRUE(host.marks.empty());
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"routine not started: o is not active"}));
}

}  // namespace
}  // namespace engine
