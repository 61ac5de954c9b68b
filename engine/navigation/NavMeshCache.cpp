#include "engine/navigation/NavMeshCache.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

// A file: this tag, the key, the data's size and its hash, then the data.
constexpr std::array<char, 8> kTag = {'B', 'T', 'N', 'A', 'V', 'M', '0', '1'};
// Far beyond a level's mesh (a few hundred KB); a larger file is not ours.
constexpr std::uint64_t kMaxData = 64ull << 20;

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path FileFor(std::uint64_t key) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return Folder() / name;
}

std::uint64_t HashOf(std::span<const unsigned char> data) {
    Fnv1a hash;
    hash.Add(data);
    return hash.Value();
}

}  // namespace

void SetNavMeshCacheFolder(std::filesystem::path folder) { Folder() = std::move(folder); }

std::vector<unsigned char> ReadCachedNavMesh(std::uint64_t key) {
    if (Folder().empty()) return {};
    std::ifstream in(FileFor(key), std::ios::binary);
    std::array<char, kTag.size()> tag{};
    std::uint64_t storedKey = 0, size = 0, hash = 0;
    in.read(tag.data(), tag.size());
    in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    in.read(reinterpret_cast<char*>(&hash), sizeof hash);
    if (!in || tag != kTag || storedKey != key || size == 0 || size > kMaxData) return {};
    std::vector<unsigned char> data(size);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    if (!in || in.peek() != std::ifstream::traits_type::eof() || HashOf(data) != hash) return {};
    return data;
}

void WriteCachedNavMesh(std::uint64_t key, std::span<const unsigned char> data) {
    if (Folder().empty() || data.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(Folder(), error);
    const std::filesystem::path target = FileFor(key);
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
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(aside, error);
            return;
        }
    }
    std::filesystem::rename(aside, target, error);
    if (error) std::filesystem::remove(aside, error);
}

}  // namespace engine
