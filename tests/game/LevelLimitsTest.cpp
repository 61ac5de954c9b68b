/*
 * Takes the shipped level as JSON, changes one thing in a fresh copy, and checks whether the
 * loader refuses or accepts the result. Find and ComponentOf reach into the parsed tree and hand
 * back parts of it to edit in place; the tree is then dumped to text and loaded as a level file
 * would be. Refusals are compared with the complete error message, so a change of wording in the
 * loader must be repeated here. The edits also rely on object names and list positions in the
 * shipped file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/data/SceneData.h"
#include "game/LevelSet.h"
#include "game/LevelTypes.h"

namespace gametest {
namespace {

using Json = nlohmann::ordered_json;

// Serves both as the file to read and as the name given to the loader with edited text, so
// expected messages begin with this path although the text did not come straight from disk.
const std::filesystem::path kLevel = std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json";

// Parses the file anew on every call, so one case's damage cannot reach the next. If the file
// cannot be read, parse throws and the test fails.
Json ShippedLevel() {
    std::ifstream in(kLevel);
    return Json::parse(in);
}

// Looks at an object before its children and returns the first match, or null. The name is a
// single object's name, not a path: "Island" finds the first one in file order, which the error
// messages call "Stages/Stage0/Island". The pointer leads into the given tree, so edits through it
// change the level.
Json* Find(Json& objects, std::string_view name) {
    for (Json& object : objects) {
        if (object["name"] == name) return &object;
        if (object.contains("children"))
            if (Json* found = Find(object["children"], name)) return found;
    }
    return nullptr;
}

// Throws instead of returning null. If an object is renamed in the level file, the test fails with
// the missing name rather than going on with an undamaged level.
Json& ComponentOf(Json& level, std::string_view object, std::string_view type) {
    Json* found = Find(level["objects"], object);
    if (!found) throw std::runtime_error("no object " + std::string(object));
    for (Json& component : (*found)["components"])
        if (component["type"] == type) return component;
    throw std::runtime_error("no " + std::string(type) + " on " + std::string(object));
}

// Each case is the shipped level with one fault. Each loaded before and then hung, overflowed,
// or played a match that could not end; now loading stops with one line naming the place.
TEST(LevelLimits, AnUnplayableLevelIsAnErrorNamingObjectAndField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> damage;
        const char* message;  // after "<file>: "
    };
    // The written return type matters: without it the lambda would return a copy of the component,
    // and the damage would be done to that copy and lost.
    auto loop = [](Json& level) -> Json& { return ComponentOf(level, "GameLoop", "GameLoopManager"); };
    auto stage0 = [](Json& level) -> Json& { return ComponentOf(level, "Stage0", "Stage"); };
    // The shipped level has three stages, so adding a copy of the first gives the 4 in the second
    // message, and index 2 is the last stage.
    const Case cases[] = {
        {"no stage", [&](Json& l) { loop(l)["stages"] = Json::array(); },
         "GameLoop: GameLoopManager: stages: a level has one to three stages, not 0"},
        {"four stages", [&](Json& l) { loop(l)["stages"].push_back(loop(l)["stages"][0]); },
         "GameLoop: GameLoopManager: stages: a level has one to three stages, not 4"},
        {"a null stage", [&](Json& l) { loop(l)["stages"][2] = nullptr; },
         "GameLoop: GameLoopManager: stages: stage 2 is null"},
        {"one grid point for two opponents",
         [&](Json& l) {
             // Both sides are set to 1 because the points are counted over the whole grid: 1 x 1
             // leaves a single point for two opponents.
             stage0(l)["gridSizeX"] = 1;
             stage0(l)["gridSizeZ"] = 1;
         },
         "GameLoop: GameLoopManager: stages: stage 0 needs two grid points for two opponents"},
        {"no player template", [&](Json& l) { loop(l)["playerTemplate"] = nullptr; },
         "GameLoop: GameLoopManager: playerTemplate: a level needs a player template"},
        {"no opponent template", [&](Json& l) { loop(l)["enemyTemplate"] = nullptr; },
         "GameLoop: GameLoopManager: enemyTemplate: opponent 1 has no template, here or in enemyTemplates"},
        {"no crate template", [](Json& l) { ComponentOf(l, "Crates", "CrateManager")["crateTemplate"] = nullptr; },
         "Crates: CrateManager: crateTemplate: the crates need a template"},
        {"a grid that overflows", [&](Json& l) { stage0(l)["gridSizeX"] = 65536; },
         "Stages/Stage0: Stage: gridSizeX: 65536 is above the maximum 32"},
        {"a grid of gigabytes", [&](Json& l) { stage0(l)["gridSizeZ"] = 5000; },
         "Stages/Stage0: Stage: gridSizeZ: 5000 is above the maximum 32"},
        {"a stage far out at sea", [](Json& l) { (*Find(l["objects"], "Stage1"))["position"] = {1e38, 0, 0}; },
         "Stages/Stage1: position[0]: 1e+38 is outside -100000 to 100000"},
        {"an island collider too big to navigate",
         [](Json& l) { ComponentOf(l, "Island", "BoxCollider")["size"] = {1e30, 1, 1}; },
         "Stages/Stage0/Island: BoxCollider: size[0]: 1e+30 is above the maximum 100000"},
        {"a misspelt end listener",
         [&](Json& l) { loop(l)["OnGameEnd"]["listeners"][0]["operation"] = "OnGameEnded"; },
         R"(GameLoop: GameLoopManager: OnGameEnd.listeners[0].operation: "Canvas" has no operation "OnGameEnded")"},
        {"a misspelt button operation",
         [](Json& l) { ComponentOf(l, "RestartButton", "UIButton")["onClick"][0]["operation"] = "Restart"; },
         R"(Canvas/GameOverPanel/RestartButton: UIButton: onClick[0].operation: "Canvas" has no operation "Restart")"},
    };
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage is done outside the try block, so an error in the edit itself is not taken for
        // the loader's refusal.
        Json level = ShippedLevel();
        c.damage(level);
        try {
            engine::LoadSceneString(level.dump(), kLevel, types);
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            // Only DataError is caught; any other exception ends the test as a failure. The
            // comparison covers the whole text, so the right field with a wrong path or number
            // fails too.
            EXPECT_EQ(std::string(e.what()), kLevel.string() + ": " + c.message);
        }
    }
}

// Without a match loop that starts, nobody is made and nothing can end the match: such a level
// is refused, while a level of one stage still plays (its match ends by a fall).
TEST(LevelLimits, ALevelWhoseMatchLoopNeverStartsIsRefused) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    // Returns text rather than JSON so that edited levels can stand in the same table as the
    // hand-written ones.
    auto withLoop = [](const std::function<void(Json&)>& change) {
        Json level = ShippedLevel();
        change(level);
        return level.dump();
    };
    // The last two rows switch off different things: the object that holds the loop, and the loop
    // component alone. Either is enough to keep the match from starting.
    const std::pair<const char*, std::string> cases[] = {
        {"nothing at all", "{}"},
        {"no objects", R"({"objects": []})"},
        {"the loop's object inactive", withLoop([](Json& l) { (*Find(l["objects"], "GameLoop"))["active"] = false; })},
        {"the loop disabled", withLoop([](Json& l) { ComponentOf(l, "GameLoop", "GameLoopManager")["enabled"] = false; })},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        try {
            // Loading and the check for a match loop share one try block, so the expected message
            // may come from either step.
            LevelSet::Single(engine::LoadSceneString(text, kLevel, types), kLevel);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(std::string(e.what()), kLevel.string() + ": a level needs a GameLoopManager, enabled on an active object");
        }
    }
    // The counterpart of the refusals above: the loop is untouched and only the list of stages is
    // cut to its first entry.
    const std::string oneStage = withLoop([](Json& l) {
        Json& loop = ComponentOf(l, "GameLoop", "GameLoopManager");
        loop["stages"] = {loop["stages"][0]};
    });
    EXPECT_NO_THROW(LevelSet::Single(engine::LoadSceneString(oneStage, kLevel, types), kLevel));
}

// An animation event calls an operation on its animator's object; a name nothing there has
// would never be heard (the shipped templates' events all have receivers: see below).
TEST(LevelLimits, AnAnimationEventNobodyReceivesIsAnError) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    // Hero carries nothing but the Animator, so no component on it can answer the event.
    const char* text = R"({ "objects": [ { "name": "Hero", "components": [ { "type": "Animator",
        "clips": [ { "name": "Walk", "events": [ { "time": 0.1, "operation": "PlayStepFx" } ] } ] } ] } ] })";
    try {
        // The name here is a plain "level.json" used only in the message; no file is read, and the
        // expected text starts with that name instead of the full path.
        engine::LoadSceneString(text, "level.json", types);
        ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()),
                  R"(level.json: Hero: Animator: clips: clip "Walk": no component of this object has the operation "PlayStepFx")");
    }
}

// The shipped level itself keeps within every limit, and so does a level of one stage
// without an opponent template (there is no opponent to make).
TEST(LevelLimits, PlayableLevelsLoad) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    EXPECT_NO_THROW(engine::LoadSceneFile(kLevel, types));
    Json level = ShippedLevel();
    Json& loop = ComponentOf(level, "GameLoop", "GameLoopManager");
    // Both edits belong together. With all three stages there are opponents to make, and the null
    // template alone is refused in the first test.
    loop["stages"] = {loop["stages"][0]};
    loop["enemyTemplate"] = nullptr;
    EXPECT_NO_THROW(engine::LoadSceneString(level.dump(), kLevel, types));
}

}  // namespace
}  // namespace gametest
