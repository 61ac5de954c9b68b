/*
 * Hands each Detour object back to the library's matching free function, which DetourPtr calls
 * when it lets go of a non-null pointer.
 */
#include "engine/navigation/DetourFree.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

namespace engine {

void DetourFree::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void DetourFree::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
void DetourFree::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

}  // namespace engine
