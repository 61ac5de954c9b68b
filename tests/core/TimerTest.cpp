/*
 * Checks when a Timer calls the operation it is given, by letting a Target on the same object note
 * the scene time of its calls. Make builds the pair with the wanted delay and interval,
 * StepSeconds advances the scene at 60 frames per second, and the tests then look at the number
 * and spacing of the noted times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Timer.h"

namespace engine {
namespace {

// Records the scene time of every call.
struct Target : Component {
    std::vector<double> calls;
    void Reflect(Fields& f) override {
        // The timer reaches this by the name "Fire" through reflection, so the string must match
        // the one in Make.
        f.Operation("Fire", [this] { calls.push_back(Time().time); });
    }
};

class TimerTest : public ::testing::Test {
protected:
    Timer& Make(float delay, glm::vec2 interval, bool startOnEnable = true) {
        GameObject& o = scene.CreateObject("timer");
        target = &o.AddComponent<Target>();
        auto timer = std::make_unique<Timer>();
        Timer& t = *timer;
        t.delay = delay;
        t.interval = interval;
        t.startOnEnable = startOnEnable;
        t.calls = {{&o, "Fire"}};
        scene.AttachPending(o, std::move(timer), Timer::executionOrder);
        // The fields are filled before creation runs, so the timer starts with this test's values
        // and not its defaults. The reference t outlives the move above, which passes on ownership
        // and leaves the object where it is.
        scene.RunCreation(t);
        return t;
    }
    void StepSeconds(float seconds) {
        // Rounds to whole frames: 5.5 s gives 330. Adding 0.5 keeps a product just below a whole
        // number from losing a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) scene.Frame(1.0f / 60);
    }

    Scene scene;
    Target* target = nullptr;
};

TEST_F(TimerTest, CallsAfterItsDelayAndThenEveryInterval) {
    Make(1.0f, {2.0f, 2.0f});
    StepSeconds(5.5f);
    ASSERT_EQ(target->calls.size(), 3u);
    // A call can only fall on a frame, and 0.02 s is slightly more than one frame of 1/60 s.
    EXPECT_NEAR(target->calls[0], 1.0, 0.02);
    EXPECT_NEAR(target->calls[1], 3.0, 0.02);
    EXPECT_NEAR(target->calls[2], 5.0, 0.02);
}

TEST_F(TimerTest, ARandomIntervalStaysInItsRangeAndNoIntervalCallsOnce) {
    Make(0.0f, {1.0f, 3.0f});
    StepSeconds(60.0f);
    // At the longest spacing of 3 s, calls at 0, 3, ... 57 already make 20.
    ASSERT_GE(target->calls.size(), 20u);
    for (size_t i = 1; i < target->calls.size(); ++i) {
        EXPECT_GE(target->calls[i] - target->calls[i - 1], 1.0 - 0.02);
        EXPECT_LE(target->calls[i] - target->calls[i - 1], 3.0 + 0.02);
    }
    scene.Load(nullptr);
    // Make points target at a new object, so the count below starts from zero.
    Make(0.5f, {0.0f, 0.0f});
    StepSeconds(10.0f);
    EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(TimerTest, WaitsForStartTimerWhenToldAndStopsOnStopTimerOrDisabling) {
    Timer& timer = Make(0.0f, {1.0f, 1.0f}, false);
    StepSeconds(3.0f);
    EXPECT_TRUE(target->calls.empty());
    timer.CallOperation("StartTimer");
    timer.StartTimer();  // a second start keeps the rhythm
    StepSeconds(2.5f);
    // With no delay, calls come at about 0, 1 and 2 s after the start. Two timers running side by
    // side would have made six.
    EXPECT_EQ(target->calls.size(), 3u);
    timer.CallOperation("StopTimer");
    StepSeconds(3.0f);
    EXPECT_EQ(target->calls.size(), 3u);
    timer.StartTimer();
    StepSeconds(0.5f);
    EXPECT_EQ(target->calls.size(), 4u);
    timer.SetEnabled(false);
    StepSeconds(3.0f);
    EXPECT_EQ(target->calls.size(), 4u);
}

}  // namespace
}  // namespace engine
