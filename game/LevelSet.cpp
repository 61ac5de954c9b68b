/*
 * Turns a level number into loaded scene data, either from one level given up front or from a
 * folder read piece by piece. Requests go through At, which finds, loads and checks a level on
 * first use and then keeps it in its slot for later calls. Failures found on the way surface as
 * DataError, which CheckAll gathers into a list instead of passing on.
 */
#include "game/LevelSet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/data/DataError.h"
#include "engine/services/KeyValueStore.h"
#include "game/match/LevelManager.h"

namespace {

// Searches depth first and stops at the first match; an empty list gives false.
bool HasMatchLoop(const std::vector<engine::ObjectData>& objects) {
    for (const engine::ObjectData& object : objects) {
        if (!object.active) continue;  // nothing below an inactive object ever starts
        // The type pointer is tested before its name is read, so a component without a type is
        // passed over.
        for (const engine::ComponentData& component : object.components)
            if (component.enabled && component.type && component.type->name == "GameLoopManager") return true;
        if (HasMatchLoop(object.children)) return true;
    }
    return false;
}

// The match loop's own checks make its stages and player template sound; a level without one
// would show an empty scene until the time limit, a match that can never end.
void CheckPlayable(const engine::SceneData& level, const std::filesystem::path& file) {
    if (!HasMatchLoop(level.Objects()))
        throw engine::DataError({file.string(), "a level needs a GameLoopManager, enabled on an active object"});
}

}  // namespace

std::filesystem::path LevelSet::FindLevelFile(const std::filesystem::path& folder, int index) {
    char prefix[16];
    // File numbers start at 1 and have at least two digits: index 0 gives "01-", index 13 gives
    // "14-". The dash keeps "01-" from matching a name such as "010-x.json".
    std::snprintf(prefix, sizeof prefix, "%02d-", index + 1);
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // If the folder cannot be opened, the loop body does not run and the reason is left in
    // `error`, which is tested before an empty result is taken for a missing file.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && entry.path().extension() == ".json") found.push_back(entry.path());
    }
    if (error) throw engine::DataError({folder.string(), "cannot read the level folder: " + error.message()});
    // Directory order is unspecified; sorting makes the message about duplicates name the same
    // files each time.
    std::sort(found.begin(), found.end());
    const std::string wanted = std::string(prefix) + "<name>.json";
    if (found.empty()) throw engine::DataError({folder.string(), "no file " + wanted + " for level " + std::to_string(index + 1)});
    if (found.size() > 1)
        throw engine::DataError({folder.string(), "two files " + wanted + " for level " + std::to_string(index + 1) + ": " +
                                                      found[0].filename().string() + " and " + found[1].filename().string()});
    return found[0];
}

LevelSet LevelSet::FromFolder(const std::filesystem::path& folder, const engine::ComponentTypes& types) {
    // One empty slot per level of the cycle; nothing is read from disk yet.
    return LevelSet(folder, &types, std::vector<std::optional<Level>>(LevelManager::LevelCycle));
}

LevelSet LevelSet::Single(engine::SceneData level, std::filesystem::path file) {
    std::vector<std::optional<Level>> levels;
    CheckPlayable(level, file);
    // Comes after the check, which still needs both values before they are moved away.
    levels.emplace_back(Level{std::move(level), std::move(file)});
    return LevelSet({}, nullptr, std::move(levels));
}

const LevelSet::Level& LevelSet::At(int levelNumber) const {
    // Single leaves the folder empty and the types null, so this return also keeps `types_` from
    // being dereferenced below.
    if (folder_.empty()) return *levels_[0];
    // Corrected as the level manager corrects it, so a damaged number builds the level it reports.
    const int index = LevelManager::LevelIndexOf(LevelManager::Corrected(levelNumber));
    std::optional<Level>& level = levels_[static_cast<size_t>(index)];
    // The slot is filled only after loading and checking succeed, so a level that threw is tried
    // afresh at the next request.
    if (!level) {
        std::filesystem::path file = FindLevelFile(folder_, index);
        engine::SceneData data = engine::LoadSceneFile(file, *types_);
        CheckPlayable(data, file);
        level.emplace(Level{std::move(data), std::move(file)});
    }
    return *level;
}

std::vector<std::string> LevelSet::CheckAll() const {
    std::vector<std::string> broken;
    // The try block is the loop's whole body, so one broken level does not stop the rest from
    // being checked. A set made by Single has one slot, hence one pass.
    for (int number = 1; number <= static_cast<int>(levels_.size()); ++number) try {
            ForLevel(number);
        } catch (const engine::DataError& e) {
            broken.emplace_back(e.what());
        }
    return broken;
}

const engine::SceneData& LevelSet::ForLevel(int levelNumber) const { return At(levelNumber).data; }
const std::filesystem::path& LevelSet::FileFor(int levelNumber) const { return At(levelNumber).file; }

// The returned function holds the address of this set and of the store, so both must outlive it
// and the set must not be moved meanwhile. The number is looked up inside the function, at each
// call.
engine::Scene::Builder LevelSet::Builder(const engine::KeyValueStore& store) const {
    return [this, &store](engine::Scene& scene) { ForLevel(LevelManager::PlayedLevel(store)).Build(scene); };
}
