#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Theme.h"
#include "engine/services/Services.h"
#include "game/LevelSet.h"
#include "game/LevelTypes.h"
#include "game/match/GameLoopManager.h"
#include "game/match/LevelManager.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"
#include "services/TempDir.h"

namespace gametest {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels";

// The shipped set, each level built in a scene of its own.
class ShippedSet : public ::testing::Test {
protected:
    ShippedSet() : types(LevelTypes()), set(LevelSet::FromFolder(kShipped, types)), services(engine::Database::InMemory()) {}

    // Level `level` loaded in a scene of its own.
    std::unique_ptr<engine::Scene> Built(int level) {
        auto scene = std::make_unique<engine::Scene>(set.ForLevel(level).Settings());
        scene->Provide(&services);
        scene->Load(set.ForLevel(level).Builder());
        return scene;
    }

    engine::ComponentTypes types;
    LevelSet set;
    engine::Services services;
};

TEST_F(ShippedSet, TheStoredLevelNumberPicksTheFileAndLevelFifteenPlaysTheFirstAgain) {
    EXPECT_EQ(&set.ForLevel(15), &set.ForLevel(1));
    EXPECT_EQ(&set.ForLevel(28), &set.ForLevel(14));
    EXPECT_NE(&set.ForLevel(14), &set.ForLevel(1));
    for (int damaged : {0, -13, LevelManager::MaxLevel + 1, std::numeric_limits<int>::max()})
        EXPECT_EQ(&set.ForLevel(damaged), &set.ForLevel(1))
            << damaged << " (a damaged save) plays the first, the level the level manager reports";

    // Every load asks the store again, so the next level after a win is the next file.
    engine::Scene scene;
    scene.Provide(&services);
    auto stages = [&] { return scene.FindComponent<GameLoopManager>()->stages.size(); };
    services.store.SetInt(LevelManager::LevelKey, 1);
    scene.Load(set.Builder(services.store));
    EXPECT_EQ(stages(), 2u) << "level 1 has two islands";
    services.store.SetInt(LevelManager::LevelKey, 5);
    scene.Reload();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(stages(), 3u) << "level 5 has three";
    services.store.SetInt(LevelManager::LevelKey, 15);
    scene.Reload();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(stages(), 2u);
}

// What every level's layout must give the match: two or three islands, two free boats or more
// where someone leaves, and crates on ground the characters can walk to.
TEST_F(ShippedSet, EveryLevelHasBoatsToLeaveByAndCratesOnTheGround) {
    for (int level = 1; level <= LevelManager::LevelCycle; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::unique_ptr<engine::Scene> built = Built(level);
        engine::Scene& scene = *built;
        const GameLoopManager& loop = *scene.FindComponent<GameLoopManager>();
        const engine::NavMesh* mesh = scene.FindSystem<engine::NavMesh>();
        ASSERT_TRUE(mesh && mesh->Built());
        const size_t stages = loop.stages.size();
        ASSERT_GE(stages, 2u);
        ASSERT_LE(stages, 3u);
        for (size_t s = 0; s + 1 < stages; ++s) {
            const Stage& stage = *loop.stages[s];
            EXPECT_GE(stage.Boats().size(), 2u) << "stage " << s;
            for (const glm::vec3& point : stage.GridPoints()) {
                engine::NavMeshHit hit;
                EXPECT_TRUE(mesh->SamplePosition(point, hit, 0.5f, engine::NavMesh::AllAreas))
                    << "stage " << s << " crate at " << point.x << ", " << point.z << " is off the ground";
            }
        }
    }
}

// The set gets harder as it goes: a level's biggest boat takes no fewer pieces a colour than the
// level before's, nor flies its bricks in less time; so do the first islands' boats of the
// three-island levels among themselves. The first level's boat is small and quick.
TEST_F(ShippedSet, PiecesAndFlightsNeverFallAlongTheSet) {
    struct Boats {
        int pieces = 0;
        float flight = 0.0f;
    };
    Boats biggest, firstOfThree;
    for (int level = 1; level <= LevelManager::LevelCycle; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::unique_ptr<engine::Scene> built = Built(level);
        engine::Scene& scene = *built;
        const GameLoopManager& loop = *scene.FindComponent<GameLoopManager>();
        Boats here, first;
        for (size_t s = 0; s + 1 < loop.stages.size(); ++s)
            for (const engine::Ref<Boat>& boat : loop.stages[s]->Boats()) {
                // A group's children are its slots and, last, the finishing piece.
                const Boats b{static_cast<int>(boat->Model()->Children()[0]->Children().size()) - 1,
                              boat->BrickConstructionTime()};
                here = {std::max(here.pieces, b.pieces), std::max(here.flight, b.flight)};
                if (s == 0) first = {std::max(first.pieces, b.pieces), std::max(first.flight, b.flight)};
            }
        if (level == 1) {
            EXPECT_LE(here.pieces, 6);
            EXPECT_LT(here.flight, 1.0f);
        }
        EXPECT_GE(here.pieces, biggest.pieces);
        EXPECT_GE(here.flight, biggest.flight);
        biggest = here;
        if (loop.stages.size() == 3) {
            EXPECT_GE(first.pieces, firstOfThree.pieces) << "first island";
            EXPECT_GE(first.flight, firstOfThree.flight) << "first island";
            firstOfThree = first;
        }
    }
}

// The set travels: each level its own palette, several times of day, and the last at dusk.
TEST_F(ShippedSet, EveryLevelIsAPlaceOfItsOwnAndTheLastLightIsAtDusk) {
    std::vector<std::pair<glm::vec3, glm::vec3>> palettes;  // sea and grass of each level so far
    std::set<engine::TimeOfDay> times;
    for (int level = 1; level <= LevelManager::LevelCycle; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::unique_ptr<engine::Scene> built = Built(level);
        engine::Scene& scene = *built;
        const std::vector<engine::Theme*> themes = scene.FindComponents<engine::Theme>(true);
        ASSERT_EQ(themes.size(), 1u) << "one theme sets the level's look";
        const engine::Theme& theme = *themes.front();
        for (const auto& [sea, grass] : palettes)
            EXPECT_FALSE(glm::distance(sea, theme.sea) < 0.1f && glm::distance(grass, theme.grass) < 0.1f)
                << "the sea and the grass of an earlier level";
        palettes.emplace_back(theme.sea, theme.grass);
        times.insert(theme.timeOfDay);
        if (level == LevelManager::LevelCycle) {
            EXPECT_EQ(theme.timeOfDay, engine::TimeOfDay::Dusk);
        }
    }
    EXPECT_EQ(times.size(), 6u) << "the set runs through every time of day";
}

// A set on disk with one file per level number, each named NN-<name>.json.
class SetFolder : public ::testing::Test {
protected:
    // The least a level can be: one stage and a player.
    SetFolder() : types(LevelTypes()) {
        WriteBytes(dir.Path() / "hero.json", R"({"name": "Hero"})");
        for (int level = 1; level <= LevelManager::LevelCycle; ++level)
            Write(level, "plain", R"({"objects": [{"name": "Stage", "components": [{"type": "Stage"}]},
                {"name": "GameLoop", "components": [{"type": "GameLoopManager", "stages": ["Stage"],
                 "playerTemplate": "hero.json"}]}]})");
    }
    void Write(int level, const std::string& name, const std::string& text) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d-", level);
        WriteBytes(dir.Path() / (prefix + name + ".json"), text);
    }
    // What asking a fresh set for `level` gives: "loaded" or the error.
    std::string Error(int level) {
        const LevelSet set = LevelSet::FromFolder(dir.Path(), types);
        try {
            set.ForLevel(level);
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return "loaded";
    }
    // `level` broken, in place of its plain file.
    void BreakLevel(int level) {
        Write(level, "broken", R"({ "objects": [ { "name": "GameLoop", "components": [
            { "type": "GameLoopManager", "randomCrateTime": [-1, 2] } ] } ] })");
        char plain[32];
        std::snprintf(plain, sizeof plain, "%02d-plain.json", level);
        std::filesystem::remove(dir.Path() / plain);
    }

    engine::ComponentTypes types;
    TempDir dir;
};

TEST_F(SetFolder, ALevelIsFoundAndCheckedWhenItIsPlayedAndOnlyThen) {
    const std::string folder = dir.Path().string();
    BreakLevel(7);
    EXPECT_EQ(Error(1), "loaded") << "a broken level 7 does not stop level 1";
    const std::string broken = folder + "/07-broken.json: GameLoop: GameLoopManager: randomCrateTime[0]: -1 is below the minimum 0";
    EXPECT_EQ(Error(7), broken);
    EXPECT_EQ(Error(21), broken) << "level 21 plays the set's seventh file";
    Write(7, "again", "{}");
    EXPECT_EQ(Error(7), folder + ": two files 07-<name>.json for level 7: 07-again.json and 07-broken.json");
    std::filesystem::remove(dir.Path() / "07-again.json");
    std::filesystem::remove(dir.Path() / "07-broken.json");
    EXPECT_EQ(Error(7), folder + ": no file 07-<name>.json for level 7");
    EXPECT_EQ(Error(8), "loaded");
}

// --check-levels: every broken level is named, in order, and the sound ones still load.
TEST_F(SetFolder, CheckingTheSetNamesEveryBrokenLevel) {
    const std::string folder = dir.Path().string();
    BreakLevel(3);
    BreakLevel(12);
    std::filesystem::remove(dir.Path() / "09-plain.json");
    const LevelSet set = LevelSet::FromFolder(dir.Path(), types);
    const std::string broken = ": GameLoop: GameLoopManager: randomCrateTime[0]: -1 is below the minimum 0";
    EXPECT_EQ(set.CheckAll(), (std::vector<std::string>{folder + "/03-broken.json" + broken,
                                                        folder + ": no file 09-<name>.json for level 9",
                                                        folder + "/12-broken.json" + broken}));
    EXPECT_NO_THROW(set.ForLevel(14));
}

// After a win the stored number moves on and the next load reads the next file: when that one is
// broken the load stops with its error, and the stored number stays for the next start.
TEST_F(SetFolder, ABrokenNextLevelStopsItsLoadAndTheStoredNumberStays) {
    BreakLevel(2);
    const LevelSet set = LevelSet::FromFolder(dir.Path(), types);
    engine::Services services(engine::Database::InMemory());
    engine::Scene scene;
    scene.Provide(&services);
    services.store.SetInt(LevelManager::LevelKey, 1);
    scene.Load(set.Builder(services.store));
    services.store.SetInt(LevelManager::LevelKey, 2);
    try {
        scene.Reload();
        ADD_FAILURE() << "the broken level loaded";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), dir.Path().string() + "/02-broken.json: GameLoop: GameLoopManager: randomCrateTime[0]: -1 "
                                                               "is below the minimum 0");
    }
    EXPECT_EQ(services.store.GetInt(LevelManager::LevelKey, 1), 2);
}

}  // namespace
}  // namespace gametest
