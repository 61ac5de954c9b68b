#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// Detour's mesh data for a walkable input, kept in files between runs. Building a level's
// mesh is the largest part of a headless start-up, and one input with one set of settings
// always builds the same bytes, so a run that finds them reads them instead. It is only a
// shortcut: with no folder set, or a file missing, damaged or unwritable, the mesh is built.
//
// Two folders are looked in, in this order: the shipped one, where the build baked the meshes
// of the levels it ships (read only), then the cache folder, which also keeps every mesh built.
void SetShippedNavMeshFolder(std::filesystem::path folder);
void SetNavMeshCacheFolder(std::filesystem::path folder);

// The stored data for the key, or nothing. A file that is there but does not read back as
// the key's (damaged, cut short, or another program's) is passed over with a warning.
std::vector<unsigned char> ReadCachedNavMesh(std::uint64_t key);
// Into the cache folder; a warning when the file cannot be written.
void WriteCachedNavMesh(std::uint64_t key, std::span<const unsigned char> data);

// 64-bit FNV-1a, to key inputs and check stored data.
class Fnv1a {
public:
    void Add(std::span<const unsigned char> bytes) {
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
    }
    template <class T>
    void AddValues(std::span<const T> values) {
        Add({reinterpret_cast<const unsigned char*>(values.data()), values.size_bytes()});
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
