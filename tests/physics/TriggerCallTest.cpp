/*
 * Drops a tagged ball through a trigger pad and counts how often the pad's TriggerCall runs an
 * operation, for matching and differing tags and for a disabled caller. Pad also points the
 * fixture's counter at the new pad's Counter, so it has to run before a test reads the count.
 */
#include "PhysicsFixture.h"

#include "engine/physics/TriggerCall.h"

namespace physics_test {
namespace {

struct Counter : Component {
    int calls = 0;
    void Reflect(Fields& f) override {
        f.Operation("Count", [this] { ++calls; });
    }
};

// A pad (a trigger box) that calls Count when a body falls onto it.
class TriggerCallTest : public PhysicsTest {
protected:
    TriggerCall& Pad(const std::string& tag) {
        GameObject& pad = Object("pad", {0, 0, 0});
        Box(pad, {4, 1, 4}, true);
        counter = &pad.AddComponent<Counter>();
        auto& call = pad.AddComponent<TriggerCall>();
        call.tag = tag;
        // The operation is found by name, so this string must match the one Counter registers in
        // Reflect.
        call.calls = {{&pad, "Count"}};
        return call;
    }
    void Drop(const std::string& tag) {
        GameObject& ball = Object("ball", {0, 2, 0});
        ball.SetTag(tag);
        ball.AddComponent<SphereCollider>().radius = 0.3f;
        ball.AddComponent<Rigidbody>();
    }
    Counter* counter = nullptr;
};

TEST_F(TriggerCallTest, CallsOncePerEnteringColliderOfItsTag) {
    struct Case {
        const char* filter;
        const char* tag;
        int calls;
    };
    for (Case c : {Case{"", "Untagged", 1}, Case{"Player", "Player", 1}, Case{"Player", "Brick", 0}}) {
        // Each case starts without the last pad and ball, whose counter must not be read again.
        scene.Load(nullptr);
        Pad(c.filter);
        Drop(c.tag);
        Step(90);  // it falls through the pad: enter once, stay, exit
        EXPECT_EQ(counter->calls, c.calls) << c.filter << " / " << c.tag;
    }
}

TEST_F(TriggerCallTest, ADisabledCallerCallsNothing) {
    Pad("").SetEnabled(false);
    Drop("Untagged");
    Step(90);
    EXPECT_EQ(counter->calls, 0);
}

}  // namespace
}  // namespace physics_test
