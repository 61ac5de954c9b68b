#pragma once
#include <filesystem>

namespace app {

// Builds the navigation mesh of the level file `levels`, or of every level file (*.json) in
// that folder, as a run builds it when it loads the level, and keeps each in `out` under the
// name and in the form of the run's cache: the meshes the build ships beside the levels.
// Prints how many it made. A level that cannot be read, or one whose load warns (its mesh
// not built, or not written), throws an error naming it.
void BakeNavMeshes(const std::filesystem::path& levels, const std::filesystem::path& out);

}  // namespace app
