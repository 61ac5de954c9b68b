/*
 * Works out the four folders from the environment without touching the disk's contents. Each XDG
 * variable is tried first, and Home is asked only when one of them does not help, so a user
 * without a home still gets folders if all four are set.
 */
#include "engine/services/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/services/StorageError.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Null, empty and relative values all count as unset.
std::optional<fs::path> Absolute(const char* value) {
    if (!value || !*value || !fs::path(value).is_absolute()) return std::nullopt;
    return fs::path(value);
}

fs::path Home() {
    if (std::optional<fs::path> home = Absolute(std::getenv("HOME"))) return *home;
    // Services started without a login's environment still have an entry of their own.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, hence the fallback. The entry's strings lie
    // in this buffer, so the home is copied into a path before it goes.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry also gives 0, but with `found` null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        if (std::optional<fs::path> home = Absolute(found->pw_dir)) return *home;
    throw StorageError("no folder for the save: HOME is not set and the password database has no home for this user");
}

fs::path Folder(const char* variable, const char* underHome) {
    if (std::optional<fs::path> base = Absolute(std::getenv(variable))) return *base / "bricktide";
    return Home() / underHome / "bricktide";
}

}  // namespace

UserFolders UserFolders::FromEnvironment() {
    return {Folder("XDG_DATA_HOME", ".local/share"), Folder("XDG_CONFIG_HOME", ".config"), Folder("XDG_CACHE_HOME", ".cache"),
            Folder("XDG_STATE_HOME", ".local/state")};
}

UserFolders UserFolders::InOne(const fs::path& dir) { return {dir, dir, dir / "cache", dir}; }

}  // namespace engine
