#pragma once
// The shipped level (or another level file under assets/levels) loaded into a scene of its own,
// with in-memory services and an input source, as the headless program runs it. The benchmarks
// that play a level build on it.
#include <cstdint>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"

class ShippedLevel {
protected:
    explicit ShippedLevel(const char* file = "level.json", uint32_t seed = 1)
        : types_(LevelTypes()),
          level_(engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / file, types_)),
          services_(engine::Database::InMemory()),
          scene_(Undrawn(level_.Settings(), seed)) {
        scene_.Provide(&services_);
        scene_.Provide(&input_);
        scene_.Load(level_.Builder());
    }

    // The player's tap on the start screen, as the headless program makes it after the first frame.
    void TapToStart() {
        for (engine::UIButton* button : scene_.FindComponents<engine::UIButton>())
            if (button->fullScreen) {
                button->Click();
                return;
            }
    }

    engine::ComponentTypes types_;
    engine::SceneData level_;
    engine::Services services_;
    engine::Input input_;
    engine::Scene scene_;

private:
    static engine::SceneSettings Undrawn(engine::SceneSettings settings, uint32_t seed) {
        settings.drawn = false;
        settings.seed = seed;
        return settings;
    }
    static engine::ComponentTypes LevelTypes() {
        engine::ComponentTypes types;
        RegisterLevelTypes(types);
        return types;
    }
};
