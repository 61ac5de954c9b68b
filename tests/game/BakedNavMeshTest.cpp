/*
 * Loads each shipped level with an empty navigation mesh cache folder and compares the file that
 * the load leaves there with the one the build ships under the same name. The comparison is byte
 * for byte, so any difference in the baked result fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/services/Services.h"
#include "game/LevelTypes.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes untranslated. A file that cannot be opened reads as an empty string,
// which is why existence is checked separately before comparing.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every shipped level's load builds and keeps the very file the build baked for it: the
// shipped mesh is what the level's load would make, so a run that reads it plays the same.
TEST(BakedNavMesh, EveryShippedLevelBuildsTheFileTheBuildShips) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("baked-navmesh-test-" + std::to_string(::getpid()));
    const engine::ComponentTypes types = LevelTypes();
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(BRICKTIDE_ASSET_DIR) / "levels")) {
        if (entry.path().extension() != ".json") continue;
        ++levels;
        // Emptying the folder for each level forces a fresh build and leaves exactly one file to
        // find afterwards. The cache folder must be set before the scene loads.
        fs::remove_all(folder);
        engine::SetNavMeshCacheFolder(folder);
        const engine::SceneData level = engine::LoadSceneFile(entry.path(), types);
        engine::Services services{engine::Database::InMemory()};
        engine::Input input;
        engine::Scene scene(level.Settings());
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(level.Builder());

        std::vector<fs::path> kept;
        for (const auto& file : fs::directory_iterator(folder)) kept.push_back(file.path());
        ASSERT_EQ(kept.size(), 1u) << entry.path();
        const fs::path shipped = fs::path(BRICKTIDE_NAVMESH_DIR) / kept[0].filename();
        ASSERT_TRUE(fs::exists(shipped)) << entry.path() << ": the build shipped no " << shipped;
        EXPECT_EQ(Bytes(kept[0]), Bytes(shipped)) << entry.path();
    }
    // Guards against a pass with few or no levels visited: at least 15 are expected.
    EXPECT_GT(levels, 14);
    engine::SetNavMeshCacheFolder({});
    fs::remove_all(folder);
}

}  // namespace
}  // namespace gametest
