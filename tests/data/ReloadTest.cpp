/*
 * Loads a small scene, changes it, reloads it and expects the first state back, judged by a dump
 * and by the shared journal that components write to as they are created and enabled.
 */
#include <gtest/gtest.h>

#include "data/TestComponents.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/data/SceneDump.h"

namespace datatest {
namespace {

TEST(Reload, BuildsTheSameSceneAgainFromTheKeptData) {
    ComponentTypes types;
    RegisterTestTypes(types);
    Scene scene;
    {
        // The scene's builder keeps the data; the caller's copy may go.
        SceneData data = LoadSceneString(R"({ "objects": [
            { "name": "Kit", "components": [ { "type": "Journal", "id": "kit", "watched": "Box" },
                                             { "type": "Kitchen", "marker": "Box", "count": 2 } ] },
            { "name": "Box", "components": [ { "type": "Marker", "id": 4 } ] } ] })",
                                         "level.json", types);
        journal.clear();
        scene.Load(data.Builder());
    }
    // Every field of the whole scene is filled before the first creation step.
    EXPECT_EQ(journal, (std::vector<std::string>{"kit.create sees 4", "kit.enable"}));
    const nlohmann::ordered_json built = DumpScene(scene, types);

    // The edits, the extra object and the frame make the scene differ from its file, so a reload
    // that kept anything would show.
    Ref<Marker> old = scene.Find("Box")->GetComponent<Marker>();
    old->id = 42;
    scene.Find("Kit")->GetComponent<Kitchen>()->count = 9;
    scene.CreateObject("Extra");
    scene.Frame(1.0f / 60);
    journal.clear();
    scene.Reload();

    // The reference is to the old marker, which must read as empty although a new Box exists.
    EXPECT_FALSE(old);
    EXPECT_EQ(journal, (std::vector<std::string>{"kit.create sees 4", "kit.enable"}));
    EXPECT_EQ(DumpScene(scene, types), built);
    // The rebuilt reference must lead to the new marker.
    EXPECT_EQ(scene.Find("Kit")->GetComponent<Kitchen>()->marker.Get(), scene.Find("Box")->GetComponent<Marker>());
}

}  // namespace
}  // namespace datatest
