#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <recastnavigation/DetourNavMesh.h>

#include "engine/core/Log.h"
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

// The key a kept file's name carries.
std::uint64_t KeyOf(const fs::path& file) {
    const std::string name = file.filename().string();
    return std::stoull(name.substr(name.find('-') + 1, 16), nullptr, 16);
}

void Damage(const fs::path& file, std::streamoff at) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(at);
    stream.put('\x5a');
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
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
    const std::uint64_t key = KeyOf(files[0]);
    engine::WriteCachedNavMesh(key, other);
    EXPECT_EQ(Build(10, 0.2f), other) << "what is kept is read, not built again";

    for (const std::streamoff at : {std::streamoff{3}, std::streamoff{60}}) {
        Damage(files[0], at);
        engine::LogCapture log;
        EXPECT_EQ(Build(10, 0.2f), built) << "damaged at byte " << at;
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find(files[0].string()), std::string::npos) << log.Warnings()[0];
        EXPECT_FALSE(engine::ReadCachedNavMesh(key).empty()) << "written anew after damage at byte " << at;
    }

    EXPECT_NE(Build(10, 0.4f), built);
    EXPECT_EQ(Kept(folder / "cache").size(), 2u);

    engine::SetNavMeshCacheFolder({});
    fs::remove_all(folder);
}

// The shipped folder is looked in first, then the cache, then the mesh is built and kept in the
// cache; the shipped folder is only read, and a damaged file there is passed over with a warning.
TEST(NavMeshCache, TheShippedMeshComesBeforeTheCacheWhichComesBeforeTheBuild) {
    const fs::path folder = fs::temp_directory_path() / ("navmesh-shipped-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const std::vector<unsigned char> built = Build(10, 0.2f), shipped = Build(6, 0.2f), cached = Build(8, 0.2f);
    ASSERT_NE(built, shipped);
    ASSERT_NE(built, cached);
    ASSERT_NE(shipped, cached);

    // Stand-ins under the input's key tell which place a mesh came from.
    engine::SetNavMeshCacheFolder(folder / "shipped");
    Build(10, 0.2f);
    const std::vector<fs::path> files = Kept(folder / "shipped");
    ASSERT_EQ(files.size(), 1u);
    const fs::path name = files[0].filename();
    const std::uint64_t key = KeyOf(name);
    engine::WriteCachedNavMesh(key, shipped);
    engine::SetNavMeshCacheFolder(folder / "cache");
    engine::WriteCachedNavMesh(key, cached);
    engine::SetShippedNavMeshFolder(folder / "shipped");

    EXPECT_EQ(Build(10, 0.2f), shipped);
    Damage(folder / "shipped" / name, 40);
    const std::string damaged = Bytes(folder / "shipped" / name);
    {
        engine::LogCapture log;
        EXPECT_EQ(Build(10, 0.2f), cached) << "past the damaged shipped file to the cache";
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find((folder / "shipped" / name).string()), std::string::npos) << log.Warnings()[0];
    }
    fs::remove(folder / "cache" / name);
    engine::LogCapture log;
    EXPECT_EQ(Build(10, 0.2f), built) << "built with neither";
    EXPECT_TRUE(fs::exists(folder / "cache" / name)) << "kept in the cache";
    EXPECT_EQ(Bytes(folder / "shipped" / name), damaged) << "the shipped file is left as it was";

    engine::SetShippedNavMeshFolder({});
    engine::SetNavMeshCacheFolder({});
    fs::remove_all(folder);
}

// A FIFO where a mesh file should be would block the read for good: it is passed over like a
// damaged file, in the shipped folder and in the cache, and the cache's is replaced.
TEST(NavMeshCache, AFifoInPlaceOfAMeshFileIsPassedOverWithAWarning) {
    const fs::path folder = fs::temp_directory_path() / ("navmesh-fifo-test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    engine::SetNavMeshCacheFolder(folder / "first");
    const std::vector<unsigned char> built = Build(10, 0.2f);
    const fs::path name = Kept(folder / "first").at(0).filename();
    for (const char* sub : {"shipped", "cache"}) {
        fs::create_directories(folder / sub);
        ASSERT_EQ(::mkfifo((folder / sub / name).c_str(), 0600), 0) << sub;
    }
    engine::SetShippedNavMeshFolder(folder / "shipped");
    engine::SetNavMeshCacheFolder(folder / "cache");
    {
        engine::LogCapture log;
        EXPECT_EQ(Build(10, 0.2f), built);
        ASSERT_EQ(log.Warnings().size(), 2u);
        EXPECT_NE(log.Warnings()[0].find((folder / "shipped" / name).string()), std::string::npos) << log.Warnings()[0];
        EXPECT_NE(log.Warnings()[1].find((folder / "cache" / name).string()), std::string::npos) << log.Warnings()[1];
    }
    EXPECT_TRUE(fs::is_regular_file(folder / "cache" / name)) << "the built mesh took the FIFO's place";

    engine::SetShippedNavMeshFolder({});
    engine::SetNavMeshCacheFolder({});
    fs::remove_all(folder);
}

}  // namespace
