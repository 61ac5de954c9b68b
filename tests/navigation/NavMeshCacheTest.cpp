#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> BytesOf(const engine::DetourPtr<dtNavMesh>& mesh) {
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh).getTile(0);
    return {tile->data, tile->data + tile->dataSize};
}

std::vector<unsigned char> Build(float size, float agentRadius) {
    // The last corner, below the floor, only gives the bounds some height.
    const std::vector<glm::vec3> floor = {{0, 0, 0}, {size, 0, 0}, {size, 0, size}, {0, 0, size}, {0, -1, 0}};
    const std::vector<int> triangles = {0, 2, 1, 0, 3, 2};
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = agentRadius;
    auto mesh = engine::BuildDetourMesh(settings, floor, triangles);
    return mesh ? BytesOf(mesh) : std::vector<unsigned char>{};
}

std::vector<fs::path> Kept(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// A kept mesh is what the build makes and is what a later build takes; one damaged on disk is
// built past and written anew; other settings are another mesh, kept apart.
TEST(NavMeshCache, AKeptMeshStandsInForTheBuildUntilItIsDamaged) {
    const fs::path folder = fs::temp_directory_path() / ("navmesh-cache-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const std::vector<unsigned char> built = Build(10, 0.2f);
    const std::vector<unsigned char> other = Build(6, 0.2f);
    ASSERT_FALSE(built.empty());
    ASSERT_NE(built, other);

    engine::SetNavMeshCacheFolder(folder / "cache");
    EXPECT_EQ(Build(10, 0.2f), built);
    const std::vector<fs::path> files = Kept(folder / "cache");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(Build(10, 0.2f), built) << "the mesh read back";

    // The file's name carries the key; data stored under it is taken as that input's mesh.
    const std::string name = files[0].filename().string();
    const std::uint64_t key = std::stoull(name.substr(name.find('-') + 1, 16), nullptr, 16);
    engine::WriteCachedNavMesh(key, other);
    EXPECT_EQ(Build(10, 0.2f), other) << "what is kept is read, not built again";

    for (const std::streamoff at : {std::streamoff{3}, std::streamoff{60}}) {
        {
            std::fstream file(files[0], std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(at);
            file.put('\x5a');
        }
        EXPECT_EQ(Build(10, 0.2f), built) << "damaged at byte " << at;
        EXPECT_FALSE(engine::ReadCachedNavMesh(key).empty()) << "written anew after damage at byte " << at;
    }

    EXPECT_NE(Build(10, 0.4f), built);
    EXPECT_EQ(Kept(folder / "cache").size(), 2u);

    engine::SetNavMeshCacheFolder({});
    fs::remove_all(folder);
}

}  // namespace
