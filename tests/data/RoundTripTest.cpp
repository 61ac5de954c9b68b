/*
 * Loads level JSON into scenes and checks both what was built and what the dump writes back. In
 * the round trips, text becomes SceneData, its builder fills a Scene, DumpScene turns that into
 * JSON, and the JSON goes through the same path again; the two dumps must match. Comparing dumps
 * alone would miss a field lost on every pass, so the first test also checks the built objects one
 * by one. The other tests cover references the loader refuses and how rotations are read.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "data/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/data/SceneDump.h"
#include "services/TempDir.h"

namespace datatest {
namespace {

class RoundTrip : public ::testing::Test {
protected:
    RoundTrip() { RegisterTestTypes(types); }
    ComponentTypes types;
    TempDir dir;
};

// The tolerance is absolute and applies to each component, which allows for the rounding that a
// turn through 90 degrees leaves behind.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-5f)); }

TEST_F(RoundTrip, EveryFieldKindLoadsAndDumpsBackTheSame) {
    WriteBytes(dir.Path() / "Crate.json", R"({ "name": "Crate" })");
    // Kit refers to Box and Other before either appears in the text, so references can only
    // resolve once the objects are known. The null marker and the empty slot cover entries that
    // are present but hold nothing.
    WriteBytes(dir.Path() / "level.json", R"({
      "settings": { "fixedDelta": 0.02, "seed": 7 },
      "objects": [
        { "name": "Kit", "tag": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
          "components": [ { "type": "Kitchen", "enabled": false,
            "flag": true, "count": 10, "speed": 0.1, "label": "hello", "v2": [1, 2], "v3": [-100, 0, 100],
            "v4": [1, 2, 3, 4], "turn": [0, 0, 0.5, 0.5], "mood": "Angry", "plain": 2,
            "object": "Kit/Box", "node": "/Kit/Box", "marker": "Kit/Box",
            "numbers": [1, 99], "switches": [true, false, true], "markers": ["Kit/Box", null, "Other"],
            "slots": [ { "count": 1, "offset": [0, 1, 0], "anchor": "Other" }, {} ],
            "slot": { "count": 3 }, "prefab": "Crate.json" } ],
          "children": [ { "name": "Box", "active": false, "components": [ { "type": "Marker", "id": 4 } ] } ] },
        { "name": "Other", "components": [ { "type": "Marker", "id": 5 } ] } ] })");

    SceneData data = LoadSceneFile(dir.Path() / "level.json", types);
    EXPECT_FLOAT_EQ(data.Settings().fixedDelta, 0.02f);
    EXPECT_EQ(data.Settings().seed, 7u);
    Scene scene(data.Settings());
    scene.Load(data.Builder());

    GameObject& kit = *scene.Find("Kit");
    GameObject& box = *scene.Find("Kit/Box");
    GameObject& other = *scene.Find("Other");
    EXPECT_EQ(kit.Tag(), "Ground");
    EXPECT_TRUE(Near(kit.Node().LocalPosition(), {1, 2, 3}));
    // A heading of 90 about y carries the unturned forward, +z, to +x.
    EXPECT_TRUE(Near(kit.Node().Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(kit.Node().LocalScale(), {2, 2, 2}));
    EXPECT_FALSE(box.ActiveSelf());

    const Kitchen& k = *kit.GetComponent<Kitchen>();
    EXPECT_FALSE(k.Enabled());
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, 10);
    EXPECT_FLOAT_EQ(k.speed, 0.1f);
    EXPECT_EQ(k.label, "hello");
    EXPECT_EQ(k.v2, glm::vec2(1, 2));
    EXPECT_EQ(k.v3, glm::vec3(-100, 0, 100));
    EXPECT_EQ(k.v4, glm::vec4(1, 2, 3, 4));
    // The authored (0, 0, 0.5, 0.5) has length sqrt(0.5), so 0.5 / 0.7071 gives 0.7071.
    EXPECT_NEAR(k.turn.z, std::sqrt(0.5f), 1e-6f);  // normalised
    EXPECT_EQ(k.mood, Mood::Angry);
    EXPECT_EQ(k.plain, Plain::C);
    // Comparing addresses proves the reference reached this very object, not just one of the same
    // name.
    EXPECT_EQ(k.object.Get(), &box);
    EXPECT_EQ(k.node.Get(), &box.Node());
    // The path names an object, but the field holds the Marker on it; ids 4 and 5 tell the two
    // markers apart.
    EXPECT_EQ(k.marker->id, 4);
    EXPECT_EQ(k.numbers, (std::vector<int>{1, 99}));
    EXPECT_EQ(k.switches, (std::vector<bool>{true, false, true}));
    // Must stop the test on a wrong size, as the indexing below would run past the end.
    ASSERT_EQ(k.markers.size(), 3u);
    EXPECT_EQ(k.markers[0]->id, 4);
    // A null entry keeps its place in the list, so Other stays at index 2.
    EXPECT_FALSE(k.markers[1]);
    EXPECT_EQ(k.markers[2]->id, 5);
    ASSERT_EQ(k.slots.size(), 2u);
    EXPECT_EQ(k.slots[0].count, 1);
    EXPECT_EQ(k.slots[0].offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(k.slots[0].anchor.Get(), &other);
    EXPECT_EQ(k.slots[1].count, 0);  // absent fields keep their defaults
    EXPECT_EQ(k.slot.count, 3);
    ASSERT_NE(k.prefab, nullptr);
    EXPECT_EQ(k.prefab, data.FindTemplate("Crate.json"));
    EXPECT_EQ(k.prefab->Name(), "Crate");

    const nlohmann::ordered_json dumped = DumpScene(scene, types);
    // 0.1f widened to double is about 0.100000001, which would not equal 0.1 here.
    EXPECT_EQ(dumped["objects"][0]["components"][0]["speed"], 0.1);  // floats written short
    EXPECT_EQ(dumped["objects"][0]["components"][0]["mood"], "Angry");

    // This file is never written; the name gives the loader a folder, the one where Crate.json
    // lies.
    SceneData again = LoadSceneString(dumped.dump(), dir.Path() / "again.json", types);
    Scene rebuilt(again.Settings());
    rebuilt.Load(again.Builder());
    EXPECT_EQ(DumpScene(rebuilt, types), dumped);
}

// A scene is written down with paths from the top, and a path takes the first of repeated
// names. A copy whose own reference reaches an object that an earlier namesake hides could not
// be written down again, so it is refused where it is placed; copies named apart round-trip.
TEST_F(RoundTrip, ACopyMayNotReferToAnObjectThatASameNamedSiblingHides) {
    // "Lid" is looked up from the copy's own root, so each copy of Pot refers to its own child.
    WriteBytes(dir.Path() / "Pot.json",
               R"({ "name": "Pot", "components": [ { "type": "Kitchen", "object": "Lid" } ], "children": [ { "name": "Lid" } ] })");
    // In the first case the second copy's lid would be written as Pot/Lid, which finds the first
    // copy's lid. The message names the hidden object, the one to rename, not the lid itself. A
    // child entry without a template extends the template's child of that name, while one with a
    // template adds a sibling; hence Lid is refused under Shelf but accepted in the fourth case.
    const struct {
        const char* what;
        const char* objects;
        const char* error;  // after "<file>: "; empty: loads and round-trips
    } cases[] = {
        {"two copies of one name", R"({ "template": "Pot.json" }, { "template": "Pot.json" })",
         R"(Pot: Kitchen: object: "Lid" reaches "Pot", which an earlier object of the same name hides from paths; give it a name of its own)"},
        {"a copy added beside the template's child of its name",
         R"({ "name": "Shelf", "template": "Pot.json", "children": [ { "name": "Lid", "template": "Pot.json" } ] })",
         R"(Shelf/Lid: Kitchen: object: "Lid" reaches "Shelf/Lid", which an earlier object of the same name hides from paths; give it a name of its own)"},
        {"two copies named apart", R"({ "name": "Pot1", "template": "Pot.json" }, { "name": "Pot2", "template": "Pot.json" })", ""},
        {"a copy inside the template's child",
         R"({ "template": "Pot.json", "children": [ { "name": "Lid", "children": [ { "template": "Pot.json" } ] } ] })", ""},
        {"repeated names nobody reaches into", R"({ "name": "Pot" }, { "name": "Pot1", "template": "Pot.json" }, { "name": "Pot1" })",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(R"({ "objects": [ )") + c.objects + " ] }";
        const std::filesystem::path file = dir.Path() / "level.json";
        if (*c.error) {
            // Caught by hand so that the whole message can be compared; an exception of another
            // type escapes and fails the test.
            try {
                LoadSceneString(text, file, types);
                ADD_FAILURE() << "loaded";
            } catch (const DataError& e) {
                EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.error);
            }
            continue;
        }
        Scene scene;
        scene.Load(LoadSceneString(text, file, types).Builder());
        const nlohmann::ordered_json dumped = DumpScene(scene, types);
        Scene rebuilt;
        rebuilt.Load(LoadSceneString(dumped.dump(), dir.Path() / "again.json", types).Builder());
        EXPECT_EQ(DumpScene(rebuilt, types), dumped);
    }
}

// Euler degrees turn about z, then x, then y (the heading), each about the parent's axes.
TEST_F(RoundTrip, RotationIsEulerDegreesOrAQuaternion) {
    SceneData data = LoadSceneString(R"({ "objects": [
        { "name": "PitchThenHeading", "rotation": [90, 90, 0] },
        { "name": "RollThenHeading", "rotation": [0, 90, 90] },
        { "name": "Quaternion", "rotation": [0, 0.70710678, 0, 0.70710678] } ] })",
                                     "level.json", types);
    Scene scene;
    scene.Load(data.Builder());
    // Pitch takes forward from +z to -y, and the heading about y leaves it there. Heading first
    // would have given +x, so this pins the order.
    EXPECT_TRUE(Near(scene.Find("PitchThenHeading")->Node().Forward(), {0, -1, 0}));
    // Pitch takes up from +y to +z, then the heading takes it to +x.
    EXPECT_TRUE(Near(scene.Find("PitchThenHeading")->Node().Up(), {1, 0, 0}));
    // Roll takes right from +x to +y, which the heading leaves alone.
    EXPECT_TRUE(Near(scene.Find("RollThenHeading")->Node().Right(), {0, 1, 0}));
    // Four numbers are read as a quaternion, here the same 90 degree heading as Kit's.
    EXPECT_TRUE(Near(scene.Find("Quaternion")->Node().Forward(), {1, 0, 0}));
}

}  // namespace
}  // namespace datatest
