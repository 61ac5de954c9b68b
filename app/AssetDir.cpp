#include "app/AssetDir.h"

#include <system_error>

#include "app/Fatal.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The running program's own file; /proc knows it even when started through a link or a
// relative path (and qemu's user mode answers it for the emulated program).
fs::path Executable() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

bool HoldsData(const fs::path& dir) {
    std::error_code error;
    return !dir.empty() && fs::is_directory(dir / "levels", error);
}

// Where an installed program's data lies, found from the program's own place.
fs::path InstalledData() {
    const fs::path self = Executable();
    return self.empty() ? fs::path() : (self.parent_path() / BRICKTIDE_ASSET_DIR_FROM_PROGRAM).lexically_normal();
}

}  // namespace

fs::path AssetDir() {
    const fs::path installed = InstalledData();
    if (HoldsData(installed)) return installed;
    const fs::path built = BRICKTIDE_ASSET_DIR;
    if (HoldsData(built)) return built;
    throw UsageError("no game data: neither " + (installed.empty() ? std::string("(program location unknown)") : installed.string()) +
                     " nor " + built.string() + " holds a levels folder; reinstall, or pass --level FILE");
}

fs::path ShippedNavMeshDir() {
    if (!HoldsData(InstalledData())) return BRICKTIDE_NAVMESH_DIR;
    return (Executable().parent_path() / BRICKTIDE_MODULE_DIR_FROM_PROGRAM / "navmesh").lexically_normal();
}

}  // namespace app
