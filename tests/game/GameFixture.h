/*
 * Provides the base on which the game's tests build a scene and run it at a fixed frame time.
 * GameScene owns the services, the input and the scene, and hands the first two to the scene
 * before a test can create objects. CodeTemplate lets a test supply a building function wherever
 * the game expects a template.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"

namespace gametest {

// Every animation parameter the game's characters drive.
inline engine::AnimatorController CharacterParameters() {
    using enum engine::ParameterKind;
    engine::AnimatorController c;
    c.parameters = {{"Speed", Float},   {"HasBomb", Bool, 0, true}, {"PutDown", Trigger}, {"GetHit", Trigger},
                    {"JumpTo", Trigger}, {"Victory", Trigger},      {"Failed", Trigger},  {"Fall Dawn", Trigger}};
    c.states = {{"Idle", "", true}};
    return c;
}

// A template built by a function, as a level's template file would be.
class CodeTemplate final : public engine::Template {
public:
    using Build = std::function<void(engine::GameObject&)>;
    CodeTemplate(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}
    const std::string& Name() const override { return name_; }
    glm::quat Rotation() const override { return rotation; }
    engine::GameObject& Instantiate(engine::Scene& scene, const glm::vec3& position, const glm::quat& rotation,
                                    engine::Transform* parent = nullptr) const override {
        // The object is placed before the build function runs, so that function can read its final
        // position. The rotation used is the caller's: the template's own is only reported by
        // Rotation(), and a caller that wants it must pass it in.
        engine::GameObject& o = scene.CreateObject(name_, parent);
        o.Node().SetPositionAndRotation(position, rotation);
        build_(o);
        return o;
    }

    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the root's authored rotation

private:
    std::string name_;
    Build build_;
};

// A scene with the run's services (an in-memory store) and input, stepped at a fixed delta.
class GameScene : public ::testing::Test {
protected:
    GameScene() : services(engine::Database::InMemory()) {
        scene.Provide(&services);
        scene.Provide(&input);
    }

    // Each frame opens a new input frame first, so a test that presses a key for one exact frame
    // calls BeginFrame and scene.Frame itself.
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            input.BeginFrame();
            scene.Frame(dt);
        }
    }
    // Adding 0.5 rounds to the nearest frame, since a quotient just below 18 would otherwise be
    // cut to 17. 0.3 s gives 18 frames and 15.1 s gives 906.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) { Step(static_cast<int>(seconds / dt + 0.5f), dt); }

    engine::GameObject& Object(std::string name, glm::vec3 position = glm::vec3(0.0f),
                               engine::Transform* parent = nullptr) {
        engine::GameObject& o = scene.CreateObject(std::move(name), parent);
        o.Node().SetPosition(position);
        return o;
    }
    static engine::Animator& AddAnimator(engine::GameObject& o) {
        return o.AddComponent<engine::Animator>(CharacterParameters());
    }

    // Declared before the scene, so that services and input outlive the scene that holds their
    // addresses.
    engine::Services services;
    engine::Input input;
    engine::Scene scene;
};

}  // namespace gametest
