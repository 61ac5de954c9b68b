#pragma once
#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

// Frees Detour's objects with Detour's own allocator; declared here so headers can hold them
// without pulling in Detour.
struct DetourFree {
    void operator()(dtNavMesh* mesh) const;
    void operator()(dtNavMeshQuery* query) const;
    void operator()(dtCrowd* crowd) const;
};

template <class T>
using DetourPtr = std::unique_ptr<T, DetourFree>;

}  // namespace engine
