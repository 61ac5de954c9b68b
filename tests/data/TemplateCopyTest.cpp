/*
 * Places copies of a template in a scene and checks what each takes from the template and what
 * from its own entry. SetUp writes the template files, Load wraps the given entries into a level
 * file and loads it, and Error does the same but returns the message of the failure. One test
 * inspects the built objects, above all that references stay within their own copy; the other
 * compares the errors for broken entries.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "data/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneData.h"
#include "services/TempDir.h"

namespace datatest {
namespace {

// A scene file that places copies of a template and states what differs in each.
class TemplateCopies : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes(types);
        std::filesystem::create_directory(dir.Path() / "templates");
        // Holds one reference of each sort: "." for the copy's root, "Lid" and "Lid/Brick" for
        // objects below it, "/Stage" for the scene, and a template file.
        WriteBytes(dir.Path() / "templates/Crate.json", R"({ "name": "Crate", "rotation": [0, 90, 0],
          "components": [ { "type": "Kitchen", "object": ".", "node": "Lid", "marker": "Lid/Brick", "count": 2,
                            "markers": ["/Stage"], "prefab": "Brick.json" } ],
          "children": [ { "name": "Lid", "children": [ { "name": "Brick", "components": [ { "type": "Marker", "id": 7 } ] } ] } ] })");
        // Lies beside Crate.json, whose "Brick.json" is looked up from there and not from the
        // level's directory.
        WriteBytes(dir.Path() / "templates/Brick.json", R"({ "name": "Brick" })");
    }

    SceneData Load(const std::string& objects) {
        // Stage comes first in each level, so the first entry a test adds is objects[1] in
        // messages.
        WriteBytes(dir.Path() / "level.json", R"({ "objects": [ { "name": "Stage", "components": [ { "type": "Marker", "id": 1 } ] }, )" +
                                                  objects + " ] }");
        return LoadSceneFile(dir.Path() / "level.json", types);
    }
    std::string Error(const std::string& objects) {
        try {
            Load(objects);
        } catch (const DataError& e) {
            return e.what();
        }
        // No expected message reads like this, so an entry that loads by mistake fails the
        // comparison.
        return "loaded";
    }

    ComponentTypes types;
    TempDir dir;
    Scene scene;
};

TEST_F(TemplateCopies, EachCopyIsTheTemplateWithWhatItsEntryChanges) {
    // Left changes just its place, Right also changes a field, a child and a grandchild and adds a
    // child, and the third entry changes nothing. Spawner points into a copy from outside.
    const SceneData data = Load(R"(
      { "name": "Left", "template": "templates/Crate.json", "position": [-3, 0, 0] },
      { "name": "Right", "template": "templates/Crate.json", "position": [3, 0, 0],
        "components": [ { "type": "Kitchen", "speed": 4 } ],
        "children": [ { "name": "Lid", "position": [0, 2, 0],
                        "children": [ { "name": "Brick", "components": [ { "type": "Marker", "id": 9 } ] } ] },
                      { "name": "Extra", "components": [ { "type": "Marker", "id": 5 } ] } ] },
      { "template": "templates/Crate.json" },
      { "name": "Spawner", "components": [ { "type": "Kitchen", "marker": "Right/Lid/Brick" } ] })");
    scene.Load(data.Builder());
    GameObject& left = *scene.Find("Left");
    GameObject& right = *scene.Find("Right");
    const Marker& stage = *scene.Find("Stage")->GetComponent<Marker>();

    // Paths inside each copy name its own objects; "/" paths the scene's.
    for (GameObject* copy : {&left, &right}) {
        const Kitchen& k = *copy->GetComponent<Kitchen>();
        // Checked for both copies, since a reference bound once for the template would send both
        // to the same object.
        EXPECT_EQ(k.object.Get(), copy);
        EXPECT_EQ(k.node.Get(), &scene.Find(copy->Name() + "/Lid")->Node());
        EXPECT_EQ(k.marker.Get(), scene.Find(copy->Name() + "/Lid/Brick")->GetComponent<Marker>());
        ASSERT_EQ(k.markers.size(), 1u);
        EXPECT_EQ(k.markers[0].Get(), &stage);
        EXPECT_EQ(k.count, 2) << "a field the copy does not give keeps the template's value";
        // Template paths inside the copy start at the template's file.
        EXPECT_EQ(k.prefab, data.FindTemplate("templates/Brick.json"));
        // The entries give a position but no rotation, so the template's 90 degrees about y must
        // still turn forward from +z to +x.
        const glm::vec3 forward = copy->Node().Rotation() * glm::vec3(0, 0, 1);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(forward, glm::vec3(1, 0, 0), 1e-5f))) << "the template's own turn stays";
    }
    EXPECT_TRUE(glm::all(glm::epsilonEqual(left.Node().Position(), glm::vec3(-3, 0, 0), 1e-5f)));
    // Neither the template nor Left's entry gives a speed, so this is the component's default,
    // untouched by Right's 4.
    EXPECT_FLOAT_EQ(left.GetComponent<Kitchen>()->speed, 1.0f);
    EXPECT_FLOAT_EQ(right.GetComponent<Kitchen>()->speed, 4.0f);
    EXPECT_EQ(left.GetComponent<Kitchen>()->marker->id, 7);
    EXPECT_EQ(right.GetComponent<Kitchen>()->marker->id, 9) << "a child named like the template's changes that child";
    // The entry moves Lid relative to its parent, hence the local position.
    EXPECT_FLOAT_EQ(scene.Find("Right/Lid")->Node().LocalPosition().y, 2.0f);
    // Lid is merged with the template's Lid and Extra is new, which makes two. Adding Lid a second
    // time would make three.
    EXPECT_EQ(right.Node().Children().size(), 2u) << "a child of another name is added";
    ASSERT_NE(scene.Find("Right/Extra"), nullptr);
    EXPECT_EQ(scene.Find("Right/Extra")->GetComponent<Marker>()->id, 5);
    EXPECT_NE(scene.Find("Crate"), nullptr) << "an entry without a name keeps the template's";
    // A scene path may lead into a copy, to objects that came from the template and not from the
    // level file.
    EXPECT_EQ(scene.Find("Spawner")->GetComponent<Kitchen>()->marker.Get(), right.GetComponent<Kitchen>()->marker.Get());
}

TEST_F(TemplateCopies, ABrokenCopyNamesTheFileObjectAndField) {
    const std::string level = (dir.Path() / "level.json").string();
    const std::string templates = (dir.Path() / "templates").string();
    // Loop and Ring copy each other, which would go on without end if the loader did not notice a
    // file it is already copying.
    WriteBytes(dir.Path() / "templates/Loop.json", R"({ "template": "Ring.json" })");
    WriteBytes(dir.Path() / "templates/Ring.json", R"({ "template": "Loop.json" })");
    // Faults in an entry are reported against the level file, with the copy's own name and not the
    // template's. A bad template path is found before the name counts, so it shows the index
    // objects[1]. The circle is reported against the template file itself.
    const std::pair<const char*, std::string> cases[] = {
        {R"({ "name": "Right", "template": "templates/Crate.json", "components": [ { "type": "Kitchen", "count": 11 } ] })",
         level + ": Right: Kitchen: count: 11 is above the maximum 10"},
        {R"({ "name": "Right", "template": "templates/Crate.json", "children": [ { "name": "Lid", "children": [
              { "name": "Brick", "components": [ { "type": "Marker", "id": "x" } ] } ] } ] })",
         level + ": Right/Lid/Brick: Marker: id: expected an integer"},
        {R"({ "name": "Right", "template": "templates/Crate.json", "children": [ { "name": "Lid", "colour": 1 } ] })",
         level + R"(: Right/Lid: unknown key "colour")"},
        {R"({ "name": "Right", "template": "templates/None.json" })",
         level + ": objects[1]: template: cannot open template file \"" + templates + "/None.json\""},
        {R"({ "name": "Right", "template": 3 })", level + ": objects[1]: template: expected a template file path"},
        {R"({ "template": "templates/Loop.json" })", templates + "/Loop.json: the template copies itself"},
    };
    // Each call writes the level file anew, so the cases do not affect one another.
    for (const auto& [entry, message] : cases) EXPECT_EQ(Error(entry), message) << entry;
}

}  // namespace
}  // namespace datatest
