#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AnimatorRig.h"

// Counts every allocation of this test program, so a test can show that steady play allocates
// nothing.
namespace {
std::atomic<size_t> allocations{0};
}

// GCC takes the free() in the replaced delete for a mismatch with new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace engine::testing {
namespace {

// Receives the character's animation events without allocating.
struct Counter : Component {
    int calls = 0;
    void Reflect(Fields& f) override {
        f.Operation("PlayStepFX", [this](int) { ++calls; });
        f.Operation("DropDown", [this] { ++calls; });
        f.Operation("EnableCharacter", [this] { ++calls; });
    }
};

TEST(AnimatorAllocation, ParametersAndFramesAllocateNothingInSteadyPlay) {
    Scene scene;
    GameObject& character = scene.CreateObject("character");
    Counter& counter = character.AddComponent<Counter>();
    Animator& a = character.AddComponent<Animator>(CharacterController());
    scene.Frame(1.0f / 60);

    const size_t before = allocations;
    for (int i = 0; i < 300; ++i) {
        a.SetFloat("Speed", (i / 60) % 2);  // runs and stands in turns
        a.SetBool("HasBomb", true);
        if (i % 100 == 50) a.SetTrigger("PutDown");
        if (i == 200) a.SetTrigger("GetHit");
        if (a.GetFloat("Speed") > 0 && a.GetBool("HasBomb") && a.IsTriggerSet("Fall Dawn")) a.ResetTrigger("Fall Dawn");
        scene.Frame(1.0f / 60);
    }
    EXPECT_EQ(allocations - before, 0u);
    EXPECT_GT(counter.calls, 6);  // steps, drops and the hit's end all went through
}

}  // namespace
}  // namespace engine::testing
