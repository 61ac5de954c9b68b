#pragma once
#include <filesystem>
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
    // Every level of the folder, each read and checked now, so a broken one stops the program
    // before play rather than at its turn. DataError names the file, object and field, or the
    // folder and the level number whose file is missing or found twice.
    static LevelSet FromFolder(const std::filesystem::path& folder, const engine::ComponentTypes& types);
    static LevelSet Single(engine::SceneData level, std::filesystem::path file);

    // The file of level index `index` (0 to 13) in the folder.
    static std::filesystem::path FindLevelFile(const std::filesystem::path& folder, int index);

    // The level that level number `levelNumber` plays (any number; below 1 plays the first).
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
    explicit LevelSet(std::vector<Level> levels) : levels_(std::move(levels)) {}
    const Level& At(int levelNumber) const;

    std::vector<Level> levels_;
};
