/*
 * Ties a recording to its level by a portable name and a hash of the level's bytes. LevelName
 * shortens a path inside the data folder to a relative one, LevelFile turns such a name back into
 * a path, and IdentityOf gives the path and hash that a header stores or a replay is checked
 * against. Both name functions resolve paths first, so links and .. are followed before inside or
 * outside is decided.
 */
#include "app/LevelIdentity.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/AssetDir.h"
#include "app/Fatal.h"
#include "engine/data/SceneData.h"
#include "game/LevelSet.h"
#include "game/match/LevelManager.h"

namespace app {

namespace {
namespace fs = std::filesystem;

// The game's data folder, resolved; empty when there is none (a level given by path still plays).
fs::path Assets() {
    try {
        std::error_code error;
        const fs::path dir = AssetDir();
        const fs::path resolved = fs::weakly_canonical(dir, error);
        return error ? dir : resolved;
    } catch (const UsageError&) {
        return {};
    }
}
}  // namespace

std::string LevelName(const fs::path& level) {
    std::error_code error;
    const fs::path file = fs::weakly_canonical(level, error);
    if (error) return fs::absolute(level).lexically_normal().string();
    const fs::path assets = Assets();
    const fs::path inside = assets.empty() ? fs::path() : file.lexically_relative(assets);
    if (!inside.empty() && *inside.begin() != "..") return inside.string();
    return file.string();
}

std::optional<fs::path> LevelFile(std::string_view name) {
    const fs::path path(name);
    const fs::path file = path.is_absolute() ? path : AssetDir() / path;  // no data folder: AssetDir says so
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(file, error);
    const fs::path inside = error ? fs::path() : resolved.lexically_relative(Assets());
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return file;
}

LevelIdentity IdentityOf(const LevelSet& levels, int levelNumber, const fs::path* setFolder) {
    std::vector<fs::path> files = levels.ForLevel(levelNumber).Files();
    if (setFolder) {
        files.clear();
        for (int number = 1; number <= LevelManager::LevelCycle; ++number)
            for (const fs::path& file : levels.ForLevel(number).Files()) files.push_back(file);
    }
    // The hash depends on the order of the files, so a set is always read from level 1 up to
    // LevelCycle.
    uint64_t h = 14695981039346656037ull;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw UsageError(file.string() + ": cannot read the level again to name it in the recording");
        // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and
        // the hash would differ between platforms.
        for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
            h = (h ^ static_cast<unsigned char>(*it)) * 1099511628211ull;
        // A file boundary counts, so moving bytes from one file to the next changes the hash.
        h = (h ^ 0xffu) * 1099511628211ull;
    }
    // Sixteen digits and the terminator; zero padding keeps a small hash at full length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return {setFolder ? *setFolder : levels.FileFor(levelNumber), text};
}

}  // namespace app
