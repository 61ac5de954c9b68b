#include "app/LevelIdentity.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/Fatal.h"
#include "engine/data/SceneData.h"

namespace app {

namespace {
namespace fs = std::filesystem;

fs::path AssetDir() {
    std::error_code error;
    const fs::path dir = fs::weakly_canonical(BRICKTIDE_ASSET_DIR, error);
    return error ? fs::path(BRICKTIDE_ASSET_DIR) : dir;
}
}  // namespace

std::string LevelName(const fs::path& level) {
    std::error_code error;
    const fs::path file = fs::weakly_canonical(level, error);
    if (error) return fs::absolute(level).lexically_normal().string();
    const fs::path inside = file.lexically_relative(AssetDir());
    if (!inside.empty() && *inside.begin() != "..") return inside.string();
    return file.string();
}

fs::path LevelFile(std::string_view name) {
    const fs::path path(name);
    return path.is_absolute() ? path : AssetDir() / path;
}

std::string LevelContent(const engine::SceneData& level) {
    uint64_t h = 14695981039346656037ull;
    for (const fs::path& file : level.Files()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw UsageError(file.string() + ": cannot read the level again to name it in the recording");
        for (std::istreambuf_iterator<char> it(in), end; it != end; ++it)
            h = (h ^ static_cast<unsigned char>(*it)) * 1099511628211ull;
        // A file boundary counts, so moving bytes from one file to the next changes the hash.
        h = (h ^ 0xffu) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace app
