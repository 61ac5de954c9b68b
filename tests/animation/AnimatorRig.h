/*
 * Shared set-up for the animator tests: a component that logs the operations it receives, a
 * character controller and a scene that joins the two. A test sets parameters on the rig's
 * animator, steps frames, and then reads the animator's state or the call log. Parameters set
 * before the first step are seen by frame 1.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::testing {

// Exposes the operations that animation events call and writes each call, with its frame, to
// a log that outlives the component.
struct Recorder : Component {
    std::vector<std::string>& log;
    explicit Recorder(std::vector<std::string>& log) : log(log) {}

    void Reflect(Fields& f) override {
        f.Operation("DropDown", [this] { Record("DropDown"); });
        f.Operation("PlayStepFX", [this](int index) { Record("PlayStepFX " + std::to_string(index)); });
        f.Operation("EnableCharacter", [this] { Record("EnableCharacter"); });
        f.Operation("Say", [this](std::string text) { Record("Say " + text); });
        f.Operation("Scale", [this](float x) { Record("Scale " + std::to_string(x)); });
        f.Operation("Vanish", [this] {
            // Logged before the object is destroyed, so the entry does not depend on the component
            // still being there.
            Record("Vanish");
            GetScene().Destroy(Owner());
        });
        f.Operation("Hide", [this] {
            Record("Hide");
            Owner().SetActive(false);
        });
    }
    // Entries read like "17 DropDown": the frame number, a space, then the call with its argument
    // if it has one.
    void Record(const std::string& call) { log.push_back(std::to_string(Time().frame) + " " + call); }
};

// A character's controller as a level would author it.
inline AnimatorController CharacterController() {
    using enum ParameterKind;
    using enum ConditionMode;
    AnimatorController c;
    // HasBomb starts out true, so PutDown works from Idle unless a test clears it.
    c.parameters = {{"Speed", Float},   {"HasBomb", Bool, 0, true}, {"PutDown", Trigger},
                    {"GetHit", Trigger}, {"Fall Dawn", Trigger}};
    c.clips = {
        {"Idle", 1.0f, {}},
        {"Run", 0.5f, {{0.12f, "PlayStepFX", 0}, {0.37f, "PlayStepFX", 1}}},
        {"PutDown", 0.61f, {{0.26f, "DropDown"}}},
        {"Hit", 0.53f, {{0.53f, "EnableCharacter"}}},
        {"Stumble", 0.4f, {}},
    };
    c.states = {{"Idle", "Idle", true},
                {"Run", "Run", true},
                {"PutDown", "PutDown"},
                {"Hit", "Hit"},
                {"Stumble", "Stumble"}};
    // Order matters where several transitions hold at once. Those out of PutDown, Hit and Stumble
    // have no conditions and wait for the clip's end, at exit time 1; only PutDown's also has a
    // fade, of 0.1 s.
    c.transitions = {
        {"Any State", "Hit", {{"GetHit"}}},
        {"Any State", "Stumble", {{"Fall Dawn"}}},
        {"Idle", "Run", {{"Speed", Greater, 0.5f}}},
        {"Run", "Idle", {{"Speed", Less, 0.5f}}},
        {"Idle", "PutDown", {{"PutDown"}, {"HasBomb"}}},
        {"Run", "PutDown", {{"PutDown"}}},
        {"PutDown", "Idle", {}, 1.0f, 0.1f},
        {"Hit", "Idle", {}, 1.0f},
        {"Stumble", "Idle", {}, 1.0f},
    };
    return c;
}

// A scene with one object that carries a recorder and an animator.
struct Rig {
    // Declared before the scene, so it is built before the recorder takes a reference to it and
    // destroyed after the scene.
    std::vector<std::string> calls;
    Scene scene;
    GameObject& object = scene.CreateObject("character");
    Recorder& recorder = object.AddComponent<Recorder>(calls);
    Animator& animator;

    explicit Rig(AnimatorController controller = CharacterController())
        : animator(object.AddComponent<Animator>(std::move(controller))) {}

    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) scene.Frame(dt);
    }
    // Steps frames until the animator leaves `state`; returns the frame that left it, 0 if none.
    uint64_t FrameLeaving(std::string_view state, float dt, int limit = 1000) {
        for (int i = 0; i < limit; ++i) {
            scene.Frame(dt);
            // Tested after the step, so if the animator is not in `state` to begin with, the
            // result is simply the next frame.
            if (animator.CurrentState() != state) return scene.GetClock().frame;
        }
        return 0;
    }
};

}  // namespace engine::testing
