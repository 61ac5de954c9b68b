/*
 * Runs scenes one Frame call at a time to pin down the order of steps within a frame, how fixed
 * steps keep pace with the clock, and how operations are called by name, at once or after a delay.
 * The frame tests read labels from one shared list, which each of them clears before it starts. A
 * log capture is checked at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

std::vector<std::string> order;

struct StepSystem : SceneSystem {
    explicit StepSystem(Scene&) {}
    void FixedStep(float) override { order.push_back("fixed"); }
    void Update(float) override { order.push_back("system update"); }
    void Render() override { order.push_back("render"); }
};

struct Walker : Component {
    void OnUpdate() override { order.push_back("update"); }
    void OnLateUpdate() override { order.push_back("late"); }
    // Has no exit of its own. Each frame carries it through both waits: past the first before the
    // late updates, past the second after rendering.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            order.push_back("routine");
            co_await EndOfFrame{};
            order.push_back("end of frame");
        }
    }
};

TEST(Frame, OrderOfOneFrame) {
    order.clear();
    Scene scene;
    scene.System<StepSystem>();
    auto& w = scene.CreateObject("w").AddComponent<Walker>();
    w.StartRoutine(w.Loop());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "update", "system update", "routine", "late", "render",
                                               "end of frame"}));
}

TEST(Frame, FixedStepsFollowTheClock) {
    order.clear();
    Scene scene(SceneSettings{.fixedDelta = 1.0f / 60});
    scene.System<StepSystem>();
    auto fixedCount = [] { return std::count(order.begin(), order.end(), "fixed"); };
    // Frames are shorter than a fixed step, so many run none: 60 steps spread over 144 frames is 5
    // in every 12. The tolerance of one allows for rounding in the summed float times.
    for (int i = 0; i < 144; ++i) scene.Frame(1.0f / 144);  // one second at 144 frames per second
    EXPECT_NEAR(fixedCount(), 60, 1);
    order.clear();
    scene.Frame(1.0f);  // a stall runs at most the capped number of steps
    // Without a cap, one second would ask for about 60 steps of 1/60.
    EXPECT_EQ(fixedCount(), scene.Settings().maxFixedStepsPerFrame);
}

struct Receiver : Component {
    std::vector<std::string> got;
    void Reflect(Fields& f) override {
        f.Operation("Ping", [this] { got.push_back("ping"); });
        f.Operation("HasBomb", [this](int v) { got.push_back("bomb " + std::to_string(v)); });
    }
};

TEST(NamedOperations, MessageGoesUpTheHierarchyAndDelayedCallWaits) {
    Scene scene;
    GameObject& character = scene.CreateObject("character");
    GameObject& bomb = scene.CreateObject("bomb", &character.Node());
    auto& top = character.AddComponent<Receiver>();
    auto& self = bomb.AddComponent<Receiver>();
    // The message starts at the sender and goes on to its parent, so both record it. The result
    // tells whether anyone took it.
    EXPECT_TRUE(self.SendMessageUpwards("HasBomb", 1));
    EXPECT_EQ(top.got, (std::vector<std::string>{"bomb 1"}));
    EXPECT_EQ(self.got, (std::vector<std::string>{"bomb 1"}));
    EXPECT_FALSE(self.SendMessageUpwards("Nobody"));

    // Half a second is 30 frames of 1/60: after 29 the list still holds only the bomb entry, and
    // the next frame brings the ping.
    top.Invoke("Ping", 0.5f);
    for (int i = 0; i < 29; ++i) scene.Frame(1.0f / 60);
    EXPECT_EQ(top.got.size(), 1u);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(top.got.back(), "ping");

    // A delayed call is a timer: hiding the object keeps it; destroying the component ends it
    // (a call to the freed component would show in the sanitizer build).
    top.Invoke("Ping", 0.1f);
    self.Invoke("Ping", 0.1f);
    character.SetActive(false);
    scene.Destroy(self);
    for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);
    // The bomb entry, the first ping and the ping that came while hidden. A delay of 0.1 is about
    // 6 frames, so 10 leave a margin.
    EXPECT_EQ(top.got.size(), 3u);
}

TEST(Log, CaptureCollectsExactLines) {
    LogCapture capture;
    LogLine("sailing");
    LogWarning("Add Renderer");
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"sailing"}));
    EXPECT_EQ(capture.Warnings(), (std::vector<std::string>{"Add Renderer"}));
}

}  // namespace
}  // namespace engine
