#include "game/match/LevelManager.h"

#include "engine/core/Scene.h"
#include "engine/services/Services.h"

void LevelManager::OnCreate() {
    if (!instance) instance = this;
    const engine::Services* services = GetScene().Provided<engine::Services>();
    levelIndex = services ? services->store.GetInt(LevelKey, 1) : 1;
}

void LevelManager::UpdateLevelIndex() {
    levelIndex = levelIndex + 1;
    if (engine::Services* services = GetScene().Provided<engine::Services>()) services->store.SetInt(LevelKey, levelIndex);
}

void LevelManager::OnApplicationQuit() {
    if (engine::Services* services = GetScene().Provided<engine::Services>()) services->store.SetInt(StageIndexKey, 0);
}

void LevelManager::Reflect(engine::Fields& f) {
    f.Operation("UpdateLevelIndex", [this] { UpdateLevelIndex(); });
}
