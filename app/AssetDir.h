#pragma once
#include <filesystem>

namespace app {

// The folder of the shipped levels and templates. An installed program finds it beside its
// own location (games/ -> share/games/bricktide), wherever the package was unpacked; a
// program run from a build finds the compiled-in one (the source tree's assets/). Throws
// UsageError naming both places when neither holds the data.
std::filesystem::path AssetDir();

}  // namespace app
