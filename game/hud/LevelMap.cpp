/*
 * Shows the level files as a grid of tiles and starts the one the player picks. Opening the map
 * rebuilds the tiles from the save, giving playable levels a button and the others a plain image.
 * A tap runs the tile's Play operation, which passes its level to LevelMap::Play. That checks the
 * level again, sets or ends the replay and reloads the scene.
 */
#include "game/hud/LevelMap.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/match/LevelManager.h"
#include "game/match/LevelRecords.h"

namespace {

constexpr int Columns = 4;
const glm::vec2 TileSize{136.0f, 104.0f};
// The first tile's anchor and the steps between tiles. The 14 levels fill four rows, so the
// anchors run to 0.83 across and 0.675 down.
constexpr float Left = 0.17f, Top = 0.24f, StepX = 0.22f, StepY = 0.145f;
const glm::vec4 Won{0.35f, 0.62f, 0.95f, 1.0f};
const glm::vec4 Current{1.0f, 0.72f, 0.25f, 1.0f};
const glm::vec4 Locked{0.1f, 0.12f, 0.22f, 0.55f};
const glm::vec4 StarLit{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 StarDim{0.1f, 0.12f, 0.25f, 0.45f};

}  // namespace

// A level is open once it has a star, or when it is the file the stored level number maps to. The
// range is checked before the save is read, so a number outside 1 to 14 is refused.
bool LevelMap::Playable(int level) const {
    const engine::Services* services = GetScene().Provided<engine::Services>();
    if (!services || level < 1 || level > Levels) return false;
    return LevelRecords::Read(services->store, level).stars > 0 ||
           LevelRecords::FileOf(LevelManager::StoredLevel(services->store)) == level;
}

void LevelMap::OpenLevelMap() {
    if (startPanel) startPanel->SetActive(false);
    // Built before the panel is switched on, so it opens with the current stars and colours.
    Build();
    if (panel) panel->SetActive(true);
}

// The tiles stay in place here; the next Build removes them.
void LevelMap::CloseLevelMap() {
    if (panel) panel->SetActive(false);
    if (startPanel) startPanel->SetActive(true);
}

void LevelMap::Play(int level) {
    const engine::Services* services = GetScene().Provided<engine::Services>();
    // Checked again here, because a call need not come from a tile that Build found playable.
    if (!services || !Playable(level)) return;
    // The stored level's own file goes on with the normal flow; any other is a replay.
    if (LevelRecords::FileOf(LevelManager::StoredLevel(services->store)) == level)
        LevelManager::EndReplay();
    else
        LevelManager::StartReplay(level);
    // Comes last, so the replay choice is already made when the scene loads again.
    GetScene().Reload();
}

void LevelMap::Build() {
    const engine::Services* services = GetScene().Provided<engine::Services>();
    if (!panel || !services) return;
    // The old tiles go first, or each opening would lay a second set over them.
    for (const auto& tile : tiles_)
        if (tile) GetScene().Destroy(*tile);
    tiles_.clear();
    const int current = LevelRecords::FileOf(LevelManager::StoredLevel(services->store));
    for (int level = 1; level <= Levels; ++level) {
        const int stars = LevelRecords::Read(services->store, level).stars;
        // Levels count from 1, the grid from 0. Level 6 has index 5, so column 1 and row 1, at
        // 0.39 across and 0.385 down.
        const glm::vec2 at{Left + StepX * static_cast<float>((level - 1) % Columns),
                           Top + StepY * static_cast<float>((level - 1) / Columns)};
        engine::GameObject& tile = GetScene().CreateObject("Level" + std::to_string(level), &panel->Node());
        tiles_.push_back(&tile);
        if (Playable(level)) {
            auto& button = tile.AddComponent<engine::UIButton>();
            button.label = std::to_string(level);
            button.anchor = at;
            button.size = TileSize;
            // The current level keeps its own colour even if it has stars already.
            button.color = level == current ? Current : Won;
            auto& binding = tile.AddComponent<LevelMapTile>();
            binding.level = level;
            binding.map = this;
            // The button finds its action by name, so "Play" must match the operation
            // LevelMapTile::Reflect registers.
            button.onClick.push_back({&tile, "Play"});
        } else {
            auto& back = tile.AddComponent<engine::UIImage>();
            back.anchor = at;
            back.size = TileSize;
            back.cornerRadius = 30.0f;
            back.color = Locked;
            auto& number = GetScene().CreateObject("Number", &tile.Node()).AddComponent<engine::UIText>();
            number.text = std::to_string(level);
            number.fontSize = 44.0f;
            number.anchor = at;
            number.color = {1.0f, 1.0f, 1.0f, 0.45f};
        }
        for (int k = 0; k < 3; ++k) {
            auto& star = GetScene().CreateObject("Star", &tile.Node()).AddComponent<engine::UIImage>();
            star.shape = engine::UIImage::Shape::Star;
            star.size = glm::vec2(34.0f);
            // k runs 0, 1, 2, giving shifts of -0.05, 0 and 0.05, so the middle star is centred
            // under the number. With two stars won, the left two are lit.
            star.anchor = at + glm::vec2((static_cast<float>(k) - 1.0f) * 0.05f, 0.058f);
            star.color = k < stars ? StarLit : StarDim;
        }
    }
}

void LevelMap::Reflect(engine::Fields& f) {
    f.Field("panel", panel);
    f.Field("startPanel", startPanel);
    // Registered by name so that buttons can open and close the map, as the tiles do with Play.
    f.Operation("OpenLevelMap", [this] { OpenLevelMap(); });
    f.Operation("CloseLevelMap", [this] { CloseLevelMap(); });
}

void LevelMapTile::Reflect(engine::Fields& f) {
    f.Field("level", level, {.min = 1, .max = LevelMap::Levels});
    f.Operation("Play", [this] {
        if (map) map->Play(level);
    });
}
