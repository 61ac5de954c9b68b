#pragma once
#include <filesystem>

namespace app {

// The folder of the shipped levels and templates. An installed program finds it beside its
// own location (games/ -> share/games/bricktide), wherever the package was unpacked; a
// program run from a build finds the compiled-in one (the source tree's assets/). Throws
// UsageError naming both places when neither holds the data.
std::filesystem::path AssetDir();

// The folder of the navigation meshes the build baked for the shipped levels: an installed
// program's lies beside its window module (lib/bricktide/navmesh, since the meshes differ between
// architectures), a program run from its build reads the build's own. Never written at run time;
// it need not exist.
std::filesystem::path ShippedNavMeshDir();

}  // namespace app
