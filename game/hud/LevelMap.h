#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// The level map, opened from the start screen: the level files with their stars. A level won
// before plays again as a replay (LevelManager::StartReplay); the level the stored number
// plays is marked and goes on with the normal flow. Locked levels show their number only.
// The map builds its tiles as children of `panel` each time it opens, from the save as it is.
class LevelMap : public engine::Component {
public:
    static constexpr int Levels = 14;

    engine::Ref<engine::GameObject> panel;       // the map's screen, hidden until opened
    engine::Ref<engine::GameObject> startPanel;  // hidden while the map shows

    void OpenLevelMap();
    void CloseLevelMap();
    // Plays level file `level` (1 to 14) from the map.
    void Play(int level);
    // Whether level file `level` can be played from the map now.
    bool Playable(int level) const;

    void Reflect(engine::Fields& f) override;

private:
    void Build();

    std::vector<engine::Ref<engine::GameObject>> tiles_;
};

// One tile's button binding: the map's Play with the tile's level.
class LevelMapTile : public engine::Component {
public:
    int level = 1;
    engine::Ref<LevelMap> map;

    void Reflect(engine::Fields& f) override;
};
