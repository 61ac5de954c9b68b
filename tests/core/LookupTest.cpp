#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"

namespace engine {
namespace {

// An interface a component implements beside Component, so a cast to it moves the pointer.
struct Role {
    virtual ~Role() = default;
    virtual int Which() const = 0;
};
struct Base : Component {
    int value = 0;
};
struct Derived : Base, Role {
    int Which() const override { return 7; }
};
struct Other : Component {};

// Look-ups answer from tables after the first cast per pair of classes: every answer, first or
// later, must be the one dynamic_cast gives.
TEST(Lookup, CastsAgreeWithDynamicCastForEveryPairOfClasses) {
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    std::vector<Component*> all = {&o.AddComponent<Base>(), &o.AddComponent<Derived>(), &o.AddComponent<Other>(),
                                   &o.AddComponent<Derived>()};
    for (int round = 0; round < 2; ++round)
        for (Component* c : all) {
            EXPECT_EQ(ComponentCast<Base>(c), dynamic_cast<Base*>(c));
            EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c));
            EXPECT_EQ(ComponentCast<Role>(c), dynamic_cast<Role*>(c)) << "a cross-cast lands on the interface";
            EXPECT_EQ(ComponentCast<Other>(c), dynamic_cast<Other*>(c));
        }
    ASSERT_NE(o.GetComponent<Role>(), nullptr);
    EXPECT_EQ(o.GetComponent<Role>()->Which(), 7);
    EXPECT_EQ(o.GetComponents<Base>().size(), 3u) << "a base type finds its derived classes too";
}

// The per-type lists follow additions and destructions, keep the objects' creation order (a
// component added later to an older object still comes first), and activity is judged at
// each query.
TEST(Lookup, SceneListsFollowTheSceneContents) {
    Scene scene;
    GameObject& first = scene.CreateObject("first");
    GameObject& second = scene.CreateObject("second");
    Base& b2 = second.AddComponent<Base>();
    EXPECT_EQ(scene.FindComponents<Base>(), std::vector<Base*>{&b2});

    Derived& d1 = first.AddComponent<Derived>();
    EXPECT_EQ(scene.FindComponents<Base>(), (std::vector<Base*>{&d1, &b2}));
    EXPECT_EQ(scene.FindComponent<Role>(), static_cast<Role*>(&d1));

    first.SetActive(false);
    EXPECT_EQ(scene.FindComponents<Base>(), std::vector<Base*>{&b2});
    EXPECT_EQ(scene.FindComponents<Base>(true), (std::vector<Base*>{&d1, &b2}));
    EXPECT_EQ(scene.FindComponent<Role>(), nullptr);
    EXPECT_EQ(scene.AllComponents<Base>().size(), 2u) << "the full list holds inactive ones";

    const uint64_t before = scene.ContentVersion();
    scene.Destroy(b2);
    EXPECT_GT(scene.ContentVersion(), before);
    EXPECT_TRUE(scene.FindComponents<Base>().empty());
    EXPECT_EQ(scene.FindComponents<Base>(true), std::vector<Base*>{&d1});
    scene.Destroy(first);
    EXPECT_TRUE(scene.AllComponents<Base>().empty());
}

}  // namespace
}  // namespace engine
