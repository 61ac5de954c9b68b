#include "engine/navigation/NavMeshCache.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A file: this tag, the key, the data's size and its hash, then the data.
constexpr std::array<char, 8> kTag = {'B', 'T', 'N', 'A', 'V', 'M', '0', '1'};
// Far beyond a level's mesh (a few hundred KB); a larger file is not ours.
constexpr std::uint64_t kMaxData = 64ull << 20;

struct Folders {
    std::filesystem::path shipped, cache;
};

Folders& Kept() {
    static Folders folders;
    return folders;
}

std::filesystem::path FileFor(const std::filesystem::path& folder, std::uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return folder / name;
}

std::uint64_t HashOf(std::span<const unsigned char> data) {
    Fnv1a hash;
    hash.Add(data);
    return hash.Value();
}

// The key's data in the folder's file; nothing when there is no such file, and a warning as
// well when there is one that does not hold it.
std::vector<unsigned char> ReadFrom(const std::filesystem::path& folder, std::uint64_t key) {
    if (folder.empty()) return {};
    const std::filesystem::path file = FileFor(folder, key);
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(file, error).type();
    if (type == std::filesystem::file_type::not_found) return {};
    // A FIFO or a device there would block the open or the read for good.
    if (type != std::filesystem::file_type::regular) {
        LogWarning("navigation mesh file " + file.string() + " is not a regular file; building the mesh instead");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::array<char, kTag.size()> tag{};
    std::uint64_t storedKey = 0, size = 0, hash = 0;
    in.read(tag.data(), tag.size());
    in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    in.read(reinterpret_cast<char*>(&hash), sizeof hash);
    std::vector<unsigned char> data;
    if (in && tag == kTag && storedKey == key && size != 0 && size <= kMaxData) {
        data.resize(size);
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
        if (in && in.peek() == std::ifstream::traits_type::eof() && HashOf(data) == hash) return data;
    }
    LogWarning("navigation mesh file " + file.string() + " is damaged or not this game's; building the mesh instead");
    return {};
}

}  // namespace

void SetShippedNavMeshFolder(std::filesystem::path folder) { Kept().shipped = std::move(folder); }
void SetNavMeshCacheFolder(std::filesystem::path folder) { Kept().cache = std::move(folder); }

std::vector<unsigned char> ReadCachedNavMesh(std::uint64_t key) {
    std::vector<unsigned char> data = ReadFrom(Kept().shipped, key);
    return data.empty() ? ReadFrom(Kept().cache, key) : data;
}

void WriteCachedNavMesh(std::uint64_t key, std::span<const unsigned char> data) {
    const std::filesystem::path& folder = Kept().cache;
    if (folder.empty() || data.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = FileFor(folder, key);
    // Written aside and renamed into place, so a run reading at the same time sees all or none.
    const std::filesystem::path aside = target.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        const std::uint64_t size = data.size(), hash = HashOf(data);
        out.write(kTag.data(), kTag.size());
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        out.write(reinterpret_cast<const char*>(&size), sizeof size);
        out.write(reinterpret_cast<const char*>(&hash), sizeof hash);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) error = std::make_error_code(std::errc::io_error);
    }
    if (!error) std::filesystem::rename(aside, target, error);
    if (!error) return;
    std::filesystem::remove(aside, error);
    LogWarning("cannot keep the navigation mesh in " + target.string() + "; later runs build it again");
}

}  // namespace engine
