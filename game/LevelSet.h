#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"

namespace engine {
class KeyValueStore;
}

// The levels a match can load: one file (--level), or the set of the level folder, where the
// level number picks the file through LevelManager's GetLevelIndex: "01-<name>.json" for level
// 1, up to "14-<name>.json", and level 15 plays the first again.
class LevelSet {
public:
    // The levels of the folder. Each is found, read and checked when it is first asked for (the
    // load of its match), so a start reads only the level it plays; a broken one throws then.
    // DataError names the file, object and field, or the folder and the level number whose file
    // is missing or found twice. `types` must outlive the set.
    static LevelSet FromFolder(const std::filesystem::path& folder, const engine::ComponentTypes& types);
    // A level without an active match loop (so without stages or a player) throws DataError
    // too: it could never end.
    static LevelSet Single(engine::SceneData level, std::filesystem::path file);

    // The file of level index `index` (0 to 13) in the folder.
    static std::filesystem::path FindLevelFile(const std::filesystem::path& folder, int index);

    // Reads and checks every level not read yet; the message of each that is broken, in order.
    std::vector<std::string> CheckAll() const;

    // The level that level number `levelNumber` plays (any number; one outside 1 to
    // LevelManager::MaxLevel plays the first).
    const engine::SceneData& ForLevel(int levelNumber) const;
    // The file it was read from.
    const std::filesystem::path& FileFor(int levelNumber) const;
    // Builds the level of the number stored under "Level" at the time of each load, so that
    // "next level" after a win loads the following file.
    engine::Scene::Builder Builder(const engine::KeyValueStore& store) const;

private:
    struct Level {
        engine::SceneData data;
        std::filesystem::path file;
    };
    LevelSet(std::filesystem::path folder, const engine::ComponentTypes* types, std::vector<std::optional<Level>> levels)
        : folder_(std::move(folder)), types_(types), levels_(std::move(levels)) {}
    const Level& At(int levelNumber) const;

    std::filesystem::path folder_;  // empty for a single file
    const engine::ComponentTypes* types_;
    // Filled as levels are first asked for; never resized, so references to a level stay valid.
    mutable std::vector<std::optional<Level>> levels_;
};
