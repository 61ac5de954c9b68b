/*
 * Gives physics tests a scene, helpers that build objects with colliders and bodies, and a
 * recorder that turns physics callbacks into readable lines. A test builds its objects, calls Step
 * to run frames, then checks positions, queries or the lines it gets from TakeLog. Recorders made
 * by Record write to the one log the fixture owns, so lines from several objects land there in the
 * order their callbacks ran.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerListener.h"

namespace physics_test {

using namespace engine;

// Writes every physics callback its object hears as "<object> <event> <other object>".
struct Recorder : Component, TriggerListener, ContactListener {
    std::vector<std::string>* log = nullptr;
    std::vector<glm::vec3> beginNormals;  // the first point's normal of each begin

    void Write(const std::string& what, const Collider& other) {
        if (log) log->push_back(Owner().Name() + " " + what + " " + other.Owner().Name());
    }
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnContactBegin(const Contact& c) override {
        Write("begin", *c.otherCollider);
        // A contact without points adds a zero vector, so beginNormals keeps one entry for each
        // begin and its indices match the begins.
        beginNormals.push_back(c.points.empty() ? glm::vec3(0.0f) : c.points[0].normal);
    }
    void OnContactEnd(const Contact& c) override { Write("end", *c.otherCollider); }
};

// A scene stepped at the fixed delta, one physics step per frame.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float dt = 1.0f / 60.0f;

    Scene scene;
    // Has to stay below scene, since members are built in declaration order and this initializer
    // calls into it.
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    std::vector<std::string> log;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(dt);
    }

    GameObject& Object(const std::string& name, const glm::vec3& position) {
        GameObject& o = scene.CreateObject(name);
        o.Node().SetPosition(position);
        return o;
    }
    BoxCollider& Box(GameObject& o, const glm::vec3& size, bool trigger = false) {
        auto& box = o.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }
    // A static slab whose top face is at y = 0.
    GameObject& Floor(const glm::vec3& size = {40.0f, 1.0f, 40.0f}) {
        // The centre is half the default height of 1 below zero; a size with another height moves
        // the top off y = 0.
        GameObject& o = Object("floor", {0.0f, -0.5f, 0.0f});
        Box(o, size);
        return o;
    }
    Rigidbody& Body(GameObject& o, float mass = 1.0f, bool kinematic = false) {
        auto& rb = o.AddComponent<Rigidbody>();
        rb.mass = mass;
        rb.isKinematic = kinematic;
        return rb;
    }
    Recorder& Record(GameObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.log = &log;
        return r;
    }
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        // The swap leaves log empty, so each call returns just the lines written since the call
        // before.
        out.swap(log);
        return out;
    }
};

}  // namespace physics_test
