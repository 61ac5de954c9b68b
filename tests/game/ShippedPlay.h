/*
 * Plays a level inside a test by stepping its scene a fixed sixtieth of a second at a time with
 * simulated stick input. Construction loads the level, runs one frame and clicks the full-screen
 * button, so a test's own first frame comes after that click. On each frame the caller's function
 * writes the input before the scene runs.
 */
#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/LevelTypes.h"
#include "game/characters/PlayerControl.h"

namespace gametest {

// A shipped level as the headless program plays it: the start screen tapped after the first
// frame, then `steer` sets each frame's stick before the frame runs.
class ShippedPlay {
public:
    explicit ShippedPlay(const char* file, uint32_t seed = 1)
        : level(engine::LoadSceneFile(std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / file, Types())),
          services(engine::Database::InMemory()),
          scene(Settings(level, seed)) {
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(level.Builder());
        Frame([](engine::Scene&, engine::Input&) {});
        for (auto* button : scene.FindComponents<engine::UIButton>())
            if (button->fullScreen) button->Click();
    }
    void Frame(const std::function<void(engine::Scene&, engine::Input&)>& steer) {
        input.BeginFrame();
        steer(scene, input);
        // Taken after steering, so each entry is the stick its frame ran with; entry 0 belongs to
        // the constructor's frame.
        sticks.push_back(input.Stick());
        scene.Frame(1.0f / 60.0f);
    }
    PlayerControl& Player() { return *scene.FindComponent<PlayerControl>(true); }

    engine::LogCapture quiet;
    engine::SceneData level;
    engine::Services services;
    engine::Input input;
    // Declared after the services and the input it is given pointers to, so it is destroyed before
    // them.
    engine::Scene scene;
    std::vector<glm::vec2> sticks;

private:
    static engine::ComponentTypes& Types() {
        static engine::ComponentTypes types = [] {
            engine::ComponentTypes t;
            RegisterLevelTypes(t);
            return t;
        }();
        return types;
    }
    // The scene takes its settings at construction, so the seed goes into a copy of the level's
    // settings beforehand.
    static engine::SceneSettings Settings(const engine::SceneData& level, uint32_t seed) {
        engine::SceneSettings s = level.Settings();
        s.seed = seed;
        return s;
    }
};

}  // namespace gametest
