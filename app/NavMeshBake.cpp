/*
 * Bakes navigation meshes by loading each level into a scene of its own while the mesh cache
 * points at the output folder, so the load itself builds and stores the mesh. The folders must be
 * set before the first load. The first level that fails ends the bake, and meshes written before
 * it stay.
 */
#include "app/NavMeshBake.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "app/Fatal.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/services/Services.h"
#include "game/LevelTypes.h"

namespace app {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> LevelFiles(const fs::path& levels) {
    std::error_code error;
    // A path that is no folder, even one that does not exist, is passed on as a single level for
    // the loader to judge.
    if (!fs::is_directory(levels, error)) return {levels};
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(levels, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Checked before the empty list, because a folder that cannot be opened also yields no files.
    if (error) throw UsageError("cannot read the level folder " + levels.string() + ": " + error.message());
    if (files.empty()) throw UsageError("no level files (*.json) in " + levels.string());
    // Folder order is unspecified; sorting makes the bake order, and so the first failure
    // reported, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void BakeNavMeshes(const fs::path& levels, const fs::path& out) {
    const std::vector<fs::path> files = LevelFiles(levels);
    std::error_code error;
    fs::create_directories(out, error);
    if (error) throw UsageError("cannot make the folder " + out.string() + ": " + error.message());
    // Kept in `out` alone, so nothing shipped or cached elsewhere stands in for a build.
    engine::SetShippedNavMeshFolder({});
    engine::SetNavMeshCacheFolder(out);
    const engine::ComponentTypes types = LevelTypes();
    int baked = 0;
    for (const fs::path& file : files) {
        const engine::SceneData level = engine::LoadSceneFile(file, types);
        // The save is in memory, so a bake leaves the player's data alone. Services and input are
        // declared before the scene so that they outlive it.
        engine::Services services{engine::Database::InMemory()};
        engine::Input input;
        engine::Scene scene(level.Settings());
        scene.Provide(&services);
        scene.Provide(&input);
        // Must exist before the load, whose warnings are the only sign of failure checked here.
        engine::LogCapture capture;
        scene.Load(level.Builder());
        // A mesh that did not build, or was not written, has said so.
        if (!capture.Warnings().empty()) throw UsageError(file.string() + ": " + capture.Warnings().front());
        const engine::NavMesh* mesh = scene.FindSystem<engine::NavMesh>();
        // A level with no mesh system is no error; it only lowers the first number printed.
        if (mesh && mesh->Built()) ++baked;
    }
    std::printf("bricktide: baked the navigation meshes of %d of %zu levels into %s\n", baked, files.size(),
                out.string().c_str());
}

}  // namespace app
