#include "app/HeadlessRun.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/Fatal.h"
#include "app/MatchReport.h"
#include "app/Recorder.h"
#include "app/Replayer.h"
#include "app/StartTap.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/services/Services.h"
#include "engine/ui/UILayout.h"
#include "game/LevelSet.h"
#include "game/autopilot/Pilot.h"
#include "game/autopilot/IdleOpponents.h"
#include "game/match/EndStateHash.h"
#include "game/match/GameLoopManager.h"
#include "game/match/LevelManager.h"
#include "game/match/UIManager.h"

namespace app {

namespace {
constexpr glm::vec2 phoneScreen{720.0f, 1280.0f};  // the screen a headless tap lands on, in pixels
// More than the screens' success sequence takes, in case a level's screens never finish it.
constexpr float endSequenceLimit = 10.0f;

// Follows the match of the scene's current load: taps its start screen after the load's first
// frame, as a player would (unless a replay makes the taps), and records the end the match loop
// raises. A reload (the R key) brings a new match loop, which it follows in turn.
class MatchWatch {
public:
    MatchWatch(bool taps, Recorder* recorder) : taps_(taps), tap_(recorder) {}

    // After a load, and after every frame (a reload happens at a frame's end).
    void Follow(engine::Scene& scene) {
        if (taps_) tap_.Follow(scene);
        end_.Follow(scene);
    }
    void AfterFrame(engine::Scene& scene) {
        if (taps_) tap_.AfterFrame(scene, engine::ScreenPoints(phoneScreen));
        Follow(scene);
    }
    std::optional<bool> End() const { return end_.End(); }
    const char* Result() const { return end_.Result(); }

private:
    bool taps_;
    StartTap tap_;
    MatchEnd end_;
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

int RunHeadless(const Options& options, const LevelSet& levels, engine::Services& services, const Tape& tape) {
    std::optional<engine::InputScript> script = LoadScript(options);
    std::unique_ptr<Pilot> autopilot;
    if (options.autopilot) autopilot = MakePilot(options.novice, options.seed);
    // Both outlive the scene, which reads the one and calls the other back.
    MatchWatch match(!tape.replayer, tape.recorder);
    engine::Input input;
    engine::SceneSettings settings = levels.ForLevel(services.store.GetInt(LevelManager::LevelKey, 1)).Settings();
    settings.seed = options.seed;
    settings.drawn = false;
    if (tape.replayer) settings.fixedDelta = tape.replayer->Header().fixedDelta;
    engine::Scene scene(settings);
    scene.Provide(&services);
    scene.Provide(&input);

    const float frameDelta = 1.0f / static_cast<float>(options.fps);
    const int levelNumber = LevelManager::StoredLevel(services.store);
    if (tape.replayer) tape.replayer->Restore(scene, input);
    scene.Load(RecordedBuilder(levels, tape.recorder, input, services));
    match.Follow(scene);

    // Both bounded by their flags' checks, so this stays far inside the range of a count.
    const auto maxFrames = static_cast<uint64_t>(std::ceil(options.maxSeconds * options.fps));
    uint64_t played = 0;
    // The line reports the match's own frames and seconds, up to its end.
    std::optional<uint64_t> frames;
    double matchSeconds = 0.0;
    // The limit is in game seconds, which a script's own frame times stretch or shrink.
    engine::Ref<engine::Joystick> control;
    auto inTime = [&] { return played < maxFrames && scene.GetClock().time < options.maxSeconds; };
    // A replay plays every recorded frame, the end sequence's below among them.
    while (tape.replayer ? !tape.replayer->Done() : inTime() && !match.End()) {
        input.BeginFrame();
        float dt = frameDelta;
        if (tape.replayer) dt = tape.replayer->BeforeFrame(scene, input);
        if (script) {
            // Found again after a reload, which destroys the control with its scene.
            if (!control) control = scene.FindComponent<engine::Joystick>(true);
            script->Apply(played + 1, input, control ? control->deadZone : engine::DefaultStickDeadZone);
            dt = script->Delta().value_or(dt);
        }
        if (autopilot) autopilot->Steer(scene, input);
        if (tape.recorder) tape.recorder->BeforeFrame(scene, input, dt);
        scene.Frame(dt);
        ++played;
        if (tape.replayer) tape.replayer->AfterFrame(scene);
        match.AfterFrame(scene);
        if (options.idleOpponents) HoldOpponents(scene);
        if (tape.recorder) tape.recorder->EndFrame();
        if (match.End() && !frames) {
            frames = played;
            matchSeconds = scene.GetClock().time;
        }
    }
    if (!frames) {
        frames = played;
        matchSeconds = scene.GetClock().time;
    }
    // The result is printed once the screens have ended the match as in play: after a win the
    // success sequence stores the next level and queues the complete event. Its frames are not
    // counted in the match's own.
    for (int extra = 0; !tape.replayer && match.End() && *match.End() && UIManager::instance &&
                        UIManager::instance->IsEnding() && extra < static_cast<int>(endSequenceLimit / frameDelta);
         ++extra) {
        input.BeginFrame();
        if (tape.recorder) tape.recorder->BeforeFrame(scene, input, frameDelta);
        scene.Frame(frameDelta);
        if (tape.recorder) tape.recorder->EndFrame();
    }
    const char* result = match.Result();
    const std::string hash = EndStateHashText(scene);
    scene.Quit();
    if (tape.replayer) tape.replayer->ReportEnd();

    nlohmann::ordered_json line = {
        {"result", result},
        {"level", levelNumber},
        {"seconds", std::round(matchSeconds * 1000.0) / 1000.0},
        {"frames", *frames},
        {"seed", options.seed},
        {"hash", hash},
    };
    AddMatchReport(line, scene);
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

}  // namespace app
