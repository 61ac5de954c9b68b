/*
 * Loads the level number when the component is created and moves it on after a win, writing each
 * change to the key-value store. The replay choice is static, so it outlasts a scene reload;
 * OnCreate copies it into the instance, which from then on leaves the stored level alone.
 */
#include "game/match/LevelManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"

int LevelManager::StoredLevel(const engine::KeyValueStore& store) {
    return Corrected(store.GetInt(LevelKey, 1));
}

int LevelManager::PlayedLevel(const engine::KeyValueStore& store) {
    return Replaying() ? replayLevel_ : store.GetInt(LevelKey, 1);
}

void LevelManager::OnCreate() {
    if (!instance) instance = this;
    if (Replaying()) {
        _replay = true;
        levelIndex = replayLevel_;
        return;
    }
    engine::Services* services = GetScene().Provided<engine::Services>();
    levelIndex = services ? services->store.GetInt(LevelKey, 1) : 1;
    // Without services the level is 1, which passes this test, so the services pointer used inside
    // the branch is not null.
    if (Corrected(levelIndex) != levelIndex) {
        // Stored back as 1 at once, so the events of this match carry the level it plays.
        engine::LogWarning("stored level " + std::to_string(levelIndex) + " is outside 1 to " +
                           std::to_string(MaxLevel) + "; playing level 1");
        levelIndex = 1;
        services->store.SetInt(LevelKey, levelIndex);
    }
}

void LevelManager::UpdateLevelIndex() {
    if (_replay) return;  // a replay never moves the stored level
    // At MaxLevel the number stays put, so an advance from a valid level cannot store one that the
    // next OnCreate would reset to 1.
    if (levelIndex < MaxLevel) levelIndex = levelIndex + 1;
    if (engine::Services* services = GetScene().Provided<engine::Services>()) services->store.SetInt(LevelKey, levelIndex);
}

void LevelManager::OnApplicationQuit() {
    if (engine::Services* services = GetScene().Provided<engine::Services>()) services->store.SetInt(StageIndexKey, 0);
}

void LevelManager::Reflect(engine::Fields& f) {
    f.Field("parTime", parTime, {.min = 1, .max = 3600});
    f.Operation("UpdateLevelIndex", [this] { UpdateLevelIndex(); });
}
