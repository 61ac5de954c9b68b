/*
 * Drives scenes frame by frame and compares which steps components were given, and in what order,
 * from creation through enabling, starting and updating to destruction. The first tests read a
 * shared journal of labelled lines, or look at objects and references directly; the later ones
 * count steps in the components themselves, to show that work the scene skips costs no component a
 * step it is owed. Activity, parents and lifetimes are changed both between frames and from inside
 * callbacks, where the scene is in the middle of a walk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

std::vector<std::string> journal;

// The id a Recorder takes when constructed, so its creation steps are already labelled.
std::string nextId = "?";

struct Recorder : Component {
    std::string id = nextId;
    void OnCreate() override { journal.push_back(id + ".create"); }
    void OnEnable() override { journal.push_back(id + ".enable"); }
    void OnDisable() override { journal.push_back(id + ".disable"); }
    void OnStart() override { journal.push_back(id + ".start"); }
    void OnUpdate() override { journal.push_back(id + ".update"); }
    void OnLateUpdate() override { journal.push_back(id + ".late"); }
    void OnApplicationQuit() override { journal.push_back(id + ".quit"); }
    void OnDestroy() override { journal.push_back(id + ".destroy"); }
};

// A lower number goes first: -10 puts this ahead of a plain Recorder on the same object, even when
// it is added after it.
struct Early : Recorder {
    static constexpr int executionOrder = -10;
};

class Lifecycle : public ::testing::Test {
protected:
    // The journal is global and outlasts each test's scene, so lines left by an earlier test would
    // break the exact comparisons.
    void SetUp() override { journal.clear(); }
    // The id has to be set before AddComponent, which runs the create step, and the enable step on
    // an active object, before it returns.
    template <class T = Recorder>
    T& Add(GameObject& o, std::string id) {
        nextId = std::move(id);
        return o.AddComponent<T>();
    }
    Scene scene;
};

TEST_F(Lifecycle, MomentsRunInDocumentedOrder) {
    GameObject& o = scene.CreateObject("o");
    Add(o, "a");
    Add(o, "b");
    scene.Frame(1.0f / 60);
    scene.Frame(1.0f / 60);
    // Quit only tells the components; they stay enabled until Destroy, which takes a through both
    // disable and destroy before it turns to b.
    scene.Quit();
    scene.Destroy(o);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "a.create", "a.enable", "b.create", "b.enable",  // at AddComponent
                           "a.start", "b.start", "a.update", "b.update", "a.late", "b.late",
                           "a.update", "b.update", "a.late", "b.late",  // frame 2: no second start
                           "a.quit", "b.quit", "a.disable", "a.destroy", "b.disable", "b.destroy"}));
}

TEST_F(Lifecycle, ExecutionOrderDecidesFirstFrameAndUpdateOrder) {
    GameObject& o = scene.CreateObject("o");
    Add(o, "late");
    Add<Early>(o, "early");
    // The creation lines follow the order of adding, late before early; dropping them leaves only
    // what the execution order decides.
    journal.clear();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"early.start", "late.start", "early.update", "late.update",
                                                 "early.late", "late.late"}));
}

TEST_F(Lifecycle, InactiveObjectsAreCreatedButNotEnabledOrStarted) {
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent.Node());
    // The child's own switch is never touched. Its parent's state alone makes it inactive and
    // holds back enable, start and the updates.
    parent.SetActive(false);
    Add(child, "c");
    EXPECT_EQ(journal, (std::vector<std::string>{"c.create"}));
    EXPECT_FALSE(child.ActiveInHierarchy());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(journal.size(), 1u);
    // Create has already run and is not repeated: enable comes with the activation, the other
    // three steps with the next frame.
    parent.SetActive(true);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.create", "c.enable", "c.start", "c.update", "c.late"}));
}

TEST_F(Lifecycle, DisabledComponentSkipsStartUntilEnabled) {
    GameObject& o = scene.CreateObject("o");
    Recorder& r = Add(o, "r");
    // Switched off before its first frame, the component still has its start to come, and gets it
    // in the first frame that finds it enabled.
    r.SetEnabled(false);
    scene.Frame(1.0f / 60);
    r.SetEnabled(true);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.create", "r.enable", "r.disable", "r.enable", "r.start",
                                                 "r.update", "r.late"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void OnUpdate() override {
            // Without the flag the second frame would spawn another object, whose create and
            // enable lines would land in the compared journal.
            if (spawned) return;
            spawned = true;
            nextId = "s";
            GetScene().CreateObject("spawned").AddComponent<Recorder>();
        }
        bool spawned = false;
    };
    scene.CreateObject("spawner").AddComponent<Spawner>();
    scene.Frame(1.0f / 60);
    journal.clear();
    scene.Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"s.start", "s.update", "s.late"}));
}

TEST_F(Lifecycle, RefReadsNoneOnceTargetIsDestroyed) {
    GameObject& o = scene.CreateObject("o");
    GameObject& child = scene.CreateObject("child", &o.Node());
    Recorder& r = child.AddComponent<Recorder>();
    // One reference to each kind of target. All three lie below the object that is destroyed, so
    // destruction has to reach down the hierarchy to clear them.
    Ref<Recorder> component(&r);
    Ref<GameObject> object(&child);
    Ref<Transform> node(&child.Node());
    EXPECT_TRUE(component && object && node);
    scene.Destroy(o);
    EXPECT_FALSE(component);
    EXPECT_FALSE(object);
    EXPECT_FALSE(node);
    EXPECT_EQ(component.Get(), nullptr);
    // The destroyed object can still be asked here, as its memory lasts until the next frame.
    // After that frame, o must not be used.
    EXPECT_TRUE(o.Node().Children().empty() || !o.Alive());
    scene.Frame(1.0f / 60);  // memory freed here; the Refs still read none
    EXPECT_FALSE(component);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(Lifecycle, SetParentKeepsOrResetsWorldPlacement) {
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    a.Node().SetPosition({10, 0, 0});
    // This turn takes local +z to world +x and local +x to world -z. So b, 5 along world +z from
    // a, sits at -5 on a's own x axis once attached.
    a.Node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    b.Node().SetPosition({10, 0, 5});
    b.Node().SetParent(&a.Node(), true);
    EXPECT_NEAR(glm::distance(b.Node().Position(), glm::vec3(10, 0, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(b.Node().LocalPosition(), glm::vec3(-5, 0, 0)), 0.0f, 1e-5f);
    // Back at the top, b has the local position (10, 0, 5) again. Attaching with false keeps those
    // numbers and moves the object instead: its world position becomes (15, 0, -10).
    b.Node().SetParent(nullptr, true);
    b.Node().SetParent(&a.Node(), false);
    EXPECT_NEAR(glm::distance(b.Node().LocalPosition(), glm::vec3(10, 0, 5)), 0.0f, 1e-5f);
    // Forward is +z turned by the node's rotation.
    EXPECT_NEAR(glm::distance(a.Node().Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
    GameObject& off = scene.CreateObject("off");
    off.SetActive(false);
    GameObject& o = scene.CreateObject("o");
    Add(o, "r");
    // Nothing switches o off directly; the move alone does it, and the disable step runs within
    // SetParent, without waiting for a frame.
    o.Node().SetParent(&off.Node());
    EXPECT_EQ(journal.back(), "r.disable");
}

// The answer is kept between changes, so every kind of change must reach objects far below
// it, read both from outside and from a callback in the middle of the change.
struct ReadsChildOnDisable : Component {
    std::vector<bool> childActive;
    // Needs a child still attached whenever the owner is disabled, in the destroy step too. The
    // child must already read as inactive at this point, though the change is still being carried
    // out.
    void OnDisable() override { childActive.push_back(Owner().Node().Children()[0]->Owner().ActiveInHierarchy()); }
};

TEST_F(Lifecycle, ActivityInTheSceneFollowsEveryChangeAbove) {
    GameObject& top = scene.CreateObject("top");
    GameObject& middle = scene.CreateObject("middle", &top.Node());
    GameObject& leaf = scene.CreateObject("leaf", &middle.Node());
    GameObject& off = scene.CreateObject("off");
    off.SetActive(false);
    auto& reader = middle.AddComponent<ReadsChildOnDisable>();
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool leafActive;
    };
    // Each step starts from the state the last one left, so the order matters: the two leaf
    // changes need an active middle above them, and the destruction has to come last. The leaf
    // changes do not disable the middle, so they add nothing to the reader's list.
    const std::vector<Step> steps = {
        {"top off", [&] { top.SetActive(false); }, false},
        {"top on", [&] { top.SetActive(true); }, true},
        {"middle under an inactive object", [&] { middle.Node().SetParent(&off.Node()); }, false},
        {"middle at the top", [&] { middle.Node().SetParent(nullptr); }, true},
        {"leaf off", [&] { leaf.SetActive(false); }, false},
        {"leaf on", [&] { leaf.SetActive(true); }, true},
        {"middle destroyed", [&] { scene.Destroy(middle); }, false},
    };
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    for (const Step& step : steps) {
        step.apply();
        // After the last step the leaf has been destroyed along with its parent; it can still be
        // read because no frame has run since to free it.
        EXPECT_EQ(leaf.ActiveInHierarchy(), step.leafActive) << step.change;
    }
    // Read inside the middle's OnDisable: top off, middle moved under an inactive object, destroyed.
    EXPECT_EQ(reader.childActive, (std::vector<bool>{false, false, false}));
}

TEST_F(Lifecycle, ReloadRebuildsFromBuilderAndDestroysOldObjects) {
    int builds = 0;
    // The builder runs here and again at each reload, so whatever it captures by reference must
    // still be alive then. The counter reaches 2: one load, one reload.
    scene.Load([&](Scene& s) {
        ++builds;
        s.CreateObject("root").AddComponent<Recorder>();
    });
    Ref<GameObject> before(scene.Find("root"));
    struct Reloader : Component {
        void OnUpdate() override { GetScene().Reload(); }
    };
    // Created outside the builder, so a reload does not bring it back. Were it rebuilt, it would
    // ask for another reload in the next frame.
    scene.CreateObject("reloader").AddComponent<Reloader>();
    scene.Frame(1.0f / 60);  // reload waits for the end of the frame
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(before);
    ASSERT_NE(scene.Find("root"), nullptr);
    EXPECT_EQ(scene.Find("reloader"), nullptr);
}

TEST_F(Lifecycle, LookupsWalkChildrenAndParents) {
    GameObject& root = scene.CreateObject("root");
    GameObject& mid = scene.CreateObject("mid", &root.Node());
    GameObject& leaf = scene.CreateObject("leaf", &mid.Node());
    Recorder& top = root.AddComponent<Recorder>();
    Recorder& bottom = leaf.AddComponent<Recorder>();
    // The middle object has no recorder of its own, so the search down ends at the leaf and the
    // search up at the root.
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &bottom);
    EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &top);
    EXPECT_EQ(scene.Find("root/mid/leaf"), &leaf);
    EXPECT_EQ(scene.Find("root/nope"), nullptr);
    EXPECT_EQ(leaf.Path(), "root/mid/leaf");
    // Look-ups pass over inactive objects unless given true. The root stays active, so the
    // scene-wide search still finds one of the two.
    leaf.SetActive(false);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &bottom);
    EXPECT_EQ(scene.FindComponents<Recorder>().size(), 1u);
    EXPECT_EQ(scene.FindComponents<Recorder>(true).size(), 2u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct LateOnly : Component {
    int late = 0;
    void OnLateUpdate() override { ++late; }
};
struct UpdateOnly : Component {
    int updates = 0, starts = 0;
    void OnStart() override { ++starts; }
    void OnUpdate() override { ++updates; }
};

// The scene leaves a component out of a pass its class has no step for, and looks for due
// first-frame steps only after something went live: neither may cost a component its steps.
TEST(FramePasses, EachComponentGetsTheStepsItHasAndItsStartWhenItGoesLive) {
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    auto& late = o.AddComponent<LateOnly>();
    auto& update = o.AddComponent<UpdateOnly>();
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    auto& waiting = hidden.AddComponent<UpdateOnly>();
    for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(late.late, 5);
    EXPECT_EQ(update.updates, 5);
    EXPECT_EQ(waiting.starts, 0);

    hidden.SetActive(true);
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(waiting.starts, 1) << "activated after quiet frames, it still starts";
    EXPECT_EQ(waiting.updates, 1);
    auto& added = o.AddComponent<LateOnly>();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(added.late, 1) << "a component added later joins the pass";
    // Five frames, one after the activation and one after the addition: the newcomer takes no step
    // away from the component already in the pass.
    EXPECT_EQ(late.late, 7);
}

struct Steps : Component {
    int updates = 0, lates = 0;
    void OnUpdate() override { ++updates; }
    void OnLateUpdate() override { ++lates; }
};
struct Wakes : Component {
    std::vector<GameObject*> sleepers;
    bool wake = false;
    int updates = 0;
    void OnUpdate() override {
        // Counted before the early return, so the number tells how often the pass came by, whether
        // or not there was anyone to wake.
        ++updates;
        if (!wake) return;
        // Cleared first, so one request wakes the sleepers in a single update and later frames
        // leave them alone.
        wake = false;
        for (GameObject* o : sleepers) o->SetActive(true);
    }
};

// The passes hold only what was live when they were built; a started component woken in the
// middle of the per-frame pass still gets the steps ahead of it in that frame, as it would have
// if it had been in the pass all along: a later one its per-frame step, both their after-update steps.
TEST(FramePasses, ComponentWokenDuringThePassGetsTheStepsStillAhead) {
    Scene scene;
    GameObject& first = scene.CreateObject("first");
    auto& before = first.AddComponent<Steps>();
    auto& waker = scene.CreateObject("waker").AddComponent<Wakes>();
    GameObject& last = scene.CreateObject("last");
    auto& after = last.AddComponent<Steps>();
    // The sleepers stand on either side of the waker in creation order, so waking them covers both
    // a place the pass has left behind and one it has yet to reach.
    waker.sleepers = {&first, &last};
    scene.Frame(1.0f / 60.0f);
    // Both have been through a frame by now, so they have started, and waking them later tests
    // their updates rather than a first start.
    first.SetActive(false);
    last.SetActive(false);
    scene.CreateObject("new").AddComponent<Steps>();  // the passes are built again without them
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(before.updates, 1);
    EXPECT_EQ(after.updates, 1);

    waker.wake = true;
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(before.updates, 1) << "its place in the pass was already behind";
    EXPECT_EQ(waker.updates, 3) << "the pass goes on after the waker, not at it again";
    EXPECT_EQ(after.updates, 2);
    // One late step from the first frame, none while asleep, and one from this frame: the
    // after-update pass had not begun when they were woken, so position makes no difference to it.
    EXPECT_EQ(before.lates, 2);
    EXPECT_EQ(after.lates, 2);
    // With both awake for a whole frame each gains one update, from 1 to 2 and from 2 to 3; the
    // missed one is not made up.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(before.updates, 2);
    EXPECT_EQ(after.updates, 3);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct LeavesOnDisable : Component {
    // Points at the test's counter, shared by all the children, and must be set before the
    // component is first disabled.
    int* disabled = nullptr;
    void OnDisable() override {
        ++*disabled;
        Node().SetParent(nullptr);  // changes the list being walked
    }
};

// Deactivating a parent reaches every child as the list stood, whether the walk's copy of the
// list fits on the stack or not, even when each child leaves the parent as it is told.
TEST(FramePasses, DeactivationReachesEveryChildWhileTheyLeave) {
    for (const int count : {3, 40}) {
        Scene scene;
        GameObject& parent = scene.CreateObject("parent");
        int disabled = 0;
        for (int i = 0; i < count; ++i)
            scene.CreateObject("child", &parent.Node()).AddComponent<LeavesOnDisable>().disabled = &disabled;
        parent.SetActive(false);
        // A child skipped because the list shrank during the walk would leave the total short; one
        // told twice would push it over.
        EXPECT_EQ(disabled, count) << count << " children";
        EXPECT_TRUE(parent.Node().Children().empty());
    }
}

}  // namespace
}  // namespace engine
