#include "game/LevelSet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/data/DataError.h"
#include "engine/services/KeyValueStore.h"
#include "game/match/LevelManager.h"

std::filesystem::path LevelSet::FindLevelFile(const std::filesystem::path& folder, int index) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d-", index + 1);
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && entry.path().extension() == ".json") found.push_back(entry.path());
    }
    if (error) throw engine::DataError({folder.string(), "cannot read the level folder: " + error.message()});
    std::sort(found.begin(), found.end());
    const std::string wanted = std::string(prefix) + "<name>.json";
    if (found.empty()) throw engine::DataError({folder.string(), "no file " + wanted + " for level " + std::to_string(index + 1)});
    if (found.size() > 1)
        throw engine::DataError({folder.string(), "two files " + wanted + " for level " + std::to_string(index + 1) + ": " +
                                                      found[0].filename().string() + " and " + found[1].filename().string()});
    return found[0];
}

LevelSet LevelSet::FromFolder(const std::filesystem::path& folder, const engine::ComponentTypes& types) {
    return LevelSet(folder, &types, std::vector<std::optional<Level>>(LevelManager::LevelCycle));
}

LevelSet LevelSet::Single(engine::SceneData level, std::filesystem::path file) {
    std::vector<std::optional<Level>> levels;
    levels.emplace_back(Level{std::move(level), std::move(file)});
    return LevelSet({}, nullptr, std::move(levels));
}

const LevelSet::Level& LevelSet::At(int levelNumber) const {
    if (folder_.empty()) return *levels_[0];
    const int index = std::max(LevelManager::LevelIndexOf(levelNumber), 0);
    std::optional<Level>& level = levels_[static_cast<size_t>(index)];
    if (!level) {
        std::filesystem::path file = FindLevelFile(folder_, index);
        level.emplace(Level{engine::LoadSceneFile(file, *types_), std::move(file)});
    }
    return *level;
}

std::vector<std::string> LevelSet::CheckAll() const {
    std::vector<std::string> broken;
    for (int number = 1; number <= static_cast<int>(levels_.size()); ++number) try {
            ForLevel(number);
        } catch (const engine::DataError& e) {
            broken.emplace_back(e.what());
        }
    return broken;
}

const engine::SceneData& LevelSet::ForLevel(int levelNumber) const { return At(levelNumber).data; }
const std::filesystem::path& LevelSet::FileFor(int levelNumber) const { return At(levelNumber).file; }

engine::Scene::Builder LevelSet::Builder(const engine::KeyValueStore& store) const {
    return [this, &store](engine::Scene& scene) { ForLevel(store.GetInt(LevelManager::LevelKey, 1)).Build(scene); };
}
