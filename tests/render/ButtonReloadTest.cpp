#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"

namespace {

std::vector<std::string> calls;

// A restart control: its operation reloads the scene.
struct Restarter : engine::Component {
    void Reflect(engine::Fields& f) override {
        f.Operation("Restart", [this] {
            calls.push_back("restart");
            GetScene().Reload();
        });
        f.Operation("Note", [] { calls.push_back("note"); });
    }
};

// Taps the button from inside a frame, as a finger's touch is delivered.
struct Tapper : engine::Component {
    engine::Ref<engine::UIButton> button;
    void OnUpdate() override {
        if (button) button->Click();
    }
};

// A button bound first to the restart and then to a second operation of the same object, as a
// restart button with a sound or an analytics call after it would be.
void Build(engine::Scene& scene) {
    engine::GameObject& target = scene.CreateObject("Restarter");
    target.AddComponent<Restarter>();
    auto& button = scene.CreateObject("Button").AddComponent<engine::UIButton>();
    button.onClick = {{&target, "Restart"}, {&target, "Note"}};
}

// Outside a frame a reload used to run at once, freeing the button and the binding's object
// while the click still walked them (the sanitizer build reports that as a use after free).
TEST(ButtonReload, AReloadAskedByABindingWaitsForTheClickToEnd) {
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "inside a frame" : "outside a frame");
        calls.clear();
        engine::Scene scene;
        scene.Load(Build);
        engine::Ref<engine::UIButton> button = scene.FindComponent<engine::UIButton>();
        ASSERT_TRUE(button);
        if (inFrame) {
            scene.CreateObject("Finger").AddComponent<Tapper>().button = button;
            scene.Frame(1.0f / 60);
        } else {
            button->Click();
        }
        EXPECT_EQ(calls, (std::vector<std::string>{"restart", "note"})) << "every binding runs on the old scene";
        EXPECT_FALSE(button) << "the scene was reloaded after the click";
        EXPECT_NE(scene.FindComponent<engine::UIButton>(), nullptr) << "and built again";
        EXPECT_FALSE(scene.ReloadPending());
    }
}

// The level a button's reload builds can fail to load (a broken next level): its error comes
// out of the click, or out of the frame that clicked, rather than ending the program there.
TEST(ButtonReload, ALevelThatFailsToBuildOnTheHeldReloadThrowsOutOfTheClick) {
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame ? "inside a frame" : "outside a frame");
        engine::Scene scene;
        int builds = 0;
        scene.Load([&builds](engine::Scene& s) {
            if (++builds > 1) throw std::runtime_error("next level is broken");
            Build(s);
        });
        engine::Ref<engine::UIButton> button = scene.FindComponent<engine::UIButton>();
        ASSERT_TRUE(button);
        if (inFrame) {
            scene.CreateObject("Finger").AddComponent<Tapper>().button = button;
            EXPECT_THROW(scene.Frame(1.0f / 60), std::runtime_error);
        } else {
            EXPECT_THROW(button->Click(), std::runtime_error);
        }
        EXPECT_EQ(builds, 2);
    }
}

}  // namespace
