#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/Fatal.h"
#include "app/MatchReport.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/services/Services.h"
#include "engine/ui/UIButton.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/IdleOpponents.h"
#include "game/match/GameLoopManager.h"
#include "game/match/LevelManager.h"
#include "game/match/UIManager.h"

namespace app {

namespace {
// More than the screens' success sequence takes, in case a level's screens never finish it.
constexpr float endSequenceLimit = 10.0f;

// Follows the match of the scene's current load: taps its start screen after the load's first
// frame, as a player would, and records the end the match loop raises. A reload (the R key)
// brings a new match loop, which it follows in turn.
class MatchWatch {
public:
    // After a load, and after every frame (a reload happens at a frame's end).
    void Follow(engine::Scene& scene) {
        if (loop_) return;
        loop_ = scene.FindComponent<GameLoopManager>();
        if (!loop_) return;
        loop_->OnGameEnd.Add([this](bool isWin) {
            if (!isWin_) isWin_ = isWin;
        });
        tapPending_ = true;
    }
    void AfterFrame(engine::Scene& scene) {
        if (tapPending_ && loop_) {
            for (engine::UIButton* button : scene.FindComponents<engine::UIButton>())
                if (button->fullScreen) {
                    button->Click();
                    break;
                }
            tapPending_ = false;
        }
        Follow(scene);
    }
    std::optional<bool> End() const { return isWin_; }

private:
    engine::Ref<GameLoopManager> loop_;
    bool tapPending_ = false;
    std::optional<bool> isWin_;
};

std::optional<engine::InputScript> LoadScript(const Options& options) {
    if (!options.input) return std::nullopt;
    try {
        return engine::InputScript::Load(*options.input);
    } catch (const engine::InputScriptError& e) {
        throw UsageError(e.what());
    }
}
}  // namespace

int RunHeadless(const Options& options, const engine::SceneData& level, engine::Services& services) {
    std::optional<engine::InputScript> script = LoadScript(options);
    std::optional<Autopilot> autopilot;
    if (options.autopilot) autopilot.emplace();
    // Both outlive the scene, which reads the one and calls the other back.
    MatchWatch match;
    engine::Input input;
    engine::SceneSettings settings = level.Settings();
    settings.seed = options.seed;
    engine::Scene scene(settings);
    scene.Provide(&services);
    scene.Provide(&input);

    const float frameDelta = 1.0f / static_cast<float>(options.fps);
    const int levelNumber = LevelManager::StoredLevel(services.store);
    scene.Load(level.Builder());
    match.Follow(scene);

    // Both bounded by their flags' checks, so this stays far inside the range of a count.
    const auto maxFrames = static_cast<uint64_t>(std::ceil(options.maxSeconds * options.fps));
    uint64_t frames = 0;
    const char* result = "timeout";
    while (frames < maxFrames) {
        input.BeginFrame();
        if (script) script->Apply(frames + 1, input);
        if (autopilot) autopilot->Steer(scene, input);
        scene.Frame(frameDelta);
        ++frames;
        match.AfterFrame(scene);
        if (options.idleOpponents) HoldOpponents(scene);
        if (match.End()) {
            result = *match.End() ? "win" : "loss";
            break;
        }
    }
    // The result is printed once the screens have ended the match as in play: after a win the
    // success sequence stores the next level and queues the complete event. Its frames are not
    // counted in the match's own.
    const double matchSeconds = scene.GetClock().time;
    for (int extra = 0; match.End() && *match.End() && UIManager::instance && UIManager::instance->IsEnding() &&
                        extra < static_cast<int>(endSequenceLimit / frameDelta);
         ++extra) {
        input.BeginFrame();
        scene.Frame(frameDelta);
    }
    scene.Quit();

    nlohmann::ordered_json line = {
        {"result", result},
        {"level", levelNumber},
        {"seconds", std::round(matchSeconds * 1000.0) / 1000.0},
        {"frames", frames},
        {"seed", options.seed},
    };
    AddMatchReport(line, scene);
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

}  // namespace app
