#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class KeyValueStore;
}

// Keeps the level number (levels completed plus one) in the key-value store, so it survives
// restarts of the application. One per scene, reached through `instance`.
class LevelManager : public engine::Component {
public:
    static constexpr const char* LevelKey = "Level";
    static constexpr const char* StageIndexKey = "StageIndex";
    // No player gets this far; a stored number outside 1 … MaxLevel can only be damage.
    static constexpr int MaxLevel = 1000000;
    // The number of distinct levels the level number cycles through.
    static constexpr int LevelCycle = 14;

    // The registered instance; reads as none once it is destroyed with its scene.
    static inline engine::Ref<LevelManager> instance;

    int levelIndex = 1;
    // Authored per level file: the win time in seconds that earns three stars.
    float parTime = 60.0f;

    // One level further, stored at once.
    void UpdateLevelIndex();
    // (levelIndex - 1) modulo 14, the remainder taking the dividend's sign.
    int GetLevelIndex() const { return LevelIndexOf(levelIndex); }
    // The same for any level number: the program picks the level's file by it before the
    // scene, and so this component, exists.
    static int LevelIndexOf(int levelNumber) { return (levelNumber - 1) % LevelCycle; }

    // The level number itself, or 1 when it is out of range: what a damaged save plays.
    static int Corrected(int levelNumber) { return levelNumber >= 1 && levelNumber <= MaxLevel ? levelNumber : 1; }
    // The stored level number, corrected; 1 when none is stored.
    static int StoredLevel(const engine::KeyValueStore& store);

    // A won level played again from the level map: a mode of the run beside the stored level,
    // kept across reloads (Restart plays it again) until EndReplay. Its win stores stars and
    // best time but leaves "Level" as it is; its events carry the replayed level's number.
    static void StartReplay(int levelNumber) { replayLevel_ = levelNumber; }
    static void EndReplay() { replayLevel_ = 0; }
    static bool Replaying() { return replayLevel_ > 0; }
    // The level the next load plays: the replayed one, else the one stored under "Level".
    static int PlayedLevel(const engine::KeyValueStore& store);

    void OnCreate() override;
    // Whether this match is a replay from the level map.
    bool IsReplay() const { return _replay; }
    void OnApplicationQuit() override;
    void Reflect(engine::Fields& f) override;

private:
    static inline int replayLevel_ = 0;
    bool _replay = false;
};
