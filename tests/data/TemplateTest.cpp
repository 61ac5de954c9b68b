/*
 * Writes a small level and two templates that name each other into a temporary folder, loads them
 * through the real loader, and checks what instantiating those templates yields. The fixture's
 * level holds a Stage and a Spawner, and the crate template under test is read from the Spawner's
 * own prefab field. Each test then instantiates into the same loaded scene and reads the copies'
 * Kitchen, Marker and Journal components. Creation order is observed through the global journal,
 * which setup empties once the level has loaded.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "data/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "services/TempDir.h"

namespace datatest {
namespace {

// A crate template whose references point into itself (relative paths) and at scene objects
// ("/" paths); its brick template names the crate again, from the same folder.
class Templates : public ::testing::Test {
protected:
    // The order matters: component types must be registered and every file written before the
    // level loads, because the level names the crate and the crate names the brick. The journal is
    // a global shared by all tests in the program, so it is cleared last and a test sees just the
    // entries that follow.
    void SetUp() override {
        RegisterTestTypes(types);
        std::filesystem::create_directory(dir.Path() / "templates");
        WriteBytes(dir.Path() / "templates/Crate.json", R"({ "name": "Crate", "rotation": [0, 90, 0],
          "components": [
            { "type": "Journal", "id": "crate", "watched": "Lid/Brick" },
            { "type": "Kitchen", "object": ".", "node": "Lid", "marker": "Lid/Brick",
              "markers": ["/Stage", "Lid/Brick"], "slot": { "anchor": "/Spawner" }, "prefab": "Brick.json" } ],
          "children": [ { "name": "Lid", "children": [ { "name": "Brick", "active": false,
            "components": [ { "type": "Marker", "id": 7 }, { "type": "Journal", "id": "brick", "watched": "/Stage" } ] } ] } ] })");
        WriteBytes(dir.Path() / "templates/Brick.json",
                   R"({ "name": "Brick", "components": [ { "type": "Kitchen", "prefab": "Crate.json" } ] })");
        WriteBytes(dir.Path() / "level.json", R"({ "objects": [
          { "name": "Stage", "components": [ { "type": "Marker", "id": 1 } ] },
          { "name": "Spawner", "position": [0, 0, 10], "components": [ { "type": "Kitchen", "prefab": "templates/Crate.json" } ] } ] })");
        data = LoadSceneFile(dir.Path() / "level.json", types);
        scene.Load(data->Builder());
        crate = scene.Find("Spawner")->GetComponent<Kitchen>()->prefab;
        journal.clear();
    }

    // Members are destroyed in reverse order, so the scene goes before the data, the folder and
    // the types it was loaded from. Keep that order when adding fields.
    ComponentTypes types;
    TempDir dir;
    std::optional<SceneData> data;
    Scene scene;
    const Template* crate = nullptr;
};

TEST_F(Templates, EachInstancePointsAtItsOwnCopiesAndAtTheSceneObjects) {
    GameObject& spawner = *scene.Find("Spawner");
    GameObject& a = crate->Instantiate(scene, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    // The position passed in is a world position even with a parent: the Spawner sits at z = 10
    // and the copy must report z = 12. Read as a local offset it would end up at z = 22.
    GameObject& b = crate->Instantiate(scene, {0, 0, 12}, glm::quat(1, 0, 0, 0), &spawner.Node());
    ASSERT_NE(&a, &b);
    const Marker* stage = scene.Find("Stage")->GetComponent<Marker>();

    for (GameObject* instance : {&a, &b}) {
        const Kitchen& k = *instance->GetComponent<Kitchen>();
        // The Marker sits on the Brick, which is authored inactive, so the search has to include
        // inactive objects.
        Marker* own = instance->GetComponentInChildren<Marker>(true);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(k.object.Get(), instance);
        EXPECT_EQ(k.node.Get(), instance->Node().Children()[0]);
        EXPECT_EQ(k.marker.Get(), own);
        // A "/" path leads to the one Stage in the scene, so both copies share this pointer, while
        // "Lid/Brick" leads to a different Marker in each.
        EXPECT_EQ(k.markers[0].Get(), stage);
        EXPECT_EQ(k.markers[1].Get(), own);
        EXPECT_EQ(k.slot.anchor.Get(), &spawner);
    }
    EXPECT_NE(a.GetComponent<Kitchen>()->marker.Get(), b.GetComponent<Kitchen>()->marker.Get());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a.Node().Position(), glm::vec3(1, 0, 0), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b.Node().Position(), glm::vec3(0, 0, 12), 1e-5f)));
    EXPECT_EQ(b.Node().Parent(), &spawner.Node());

    // Independent trees: changing or destroying one leaves the other as it was.
    a.GetComponent<Kitchen>()->marker->id = 99;
    scene.Destroy(a);
    const Kitchen& kb = *b.GetComponent<Kitchen>();
    ASSERT_TRUE(kb.marker);
    // Still the authored 7, although the other copy's marker was set to 99 before it was
    // destroyed.
    EXPECT_EQ(kb.marker->id, 7);
    EXPECT_EQ(kb.object.Get(), &b);
}

TEST_F(Templates, TellTheirRootsAuthoredRotation) {
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1; the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(crate->Rotation(), quarterTurn)), 1.0f, 1e-5f);
}

TEST_F(Templates, AreParsedOnceAndMayNameEachOther) {
    const SceneTemplate* brick = data->FindTemplate("templates/Brick.json");
    ASSERT_NE(brick, nullptr);
    // Equal pointers show that the level's reference and the lookup by path share one parsed
    // template. The brick names "Crate.json" relative to its own folder, and that must lead to the
    // same object too.
    EXPECT_EQ(crate, data->FindTemplate("templates/Crate.json"));
    GameObject& a = crate->Instantiate(scene, {}, glm::quat(1, 0, 0, 0));
    GameObject& b = brick->Instantiate(scene, {}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(a.GetComponent<Kitchen>()->prefab, brick);
    EXPECT_EQ(b.GetComponent<Kitchen>()->prefab, crate);
    // The authored placement stays readable for callers that want it.
    const glm::vec3 forward = data->FindTemplate("templates/Crate.json")->Root().rotation * glm::vec3(0, 0, 1);
    // A quarter turn about Y carries +Z onto +X, so the authored [0, 90, 0] degrees shows up as
    // (1, 0, 0).
    EXPECT_TRUE(glm::all(glm::epsilonEqual(forward, glm::vec3(1, 0, 0), 1e-5f)));
}

// The numbers in the journal are Marker ids: the crate watches its own Brick, authored with id 7,
// and the brick watches the Stage, authored with id 1. A reference filled in after OnCreate would
// show up as "none".
TEST_F(Templates, CreationStepsRunAtOnceWithEveryFieldFilled) {
    crate->Instantiate(scene, {}, glm::quat(1, 0, 0, 0));
    // The crate's OnCreate already sees the brick made after it; the inactive brick is not enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"crate.create sees 7", "crate.enable", "brick.create sees 1"}));
}

TEST_F(Templates, SceneReferenceToADestroyedObjectReadsNone) {
    scene.Destroy(*scene.Find("Stage"));
    GameObject& a = crate->Instantiate(scene, {}, glm::quat(1, 0, 0, 0));
    // The path no longer finds an object, and the result is an empty reference rather than an
    // exception. The brick is created after the crate, so its entry is the last one.
    EXPECT_FALSE(a.GetComponent<Kitchen>()->markers[0]);
    EXPECT_EQ(journal.back(), "brick.create sees none");
}

}  // namespace
}  // namespace datatest
