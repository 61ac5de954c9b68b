#include "app/window/WindowRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <future>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/AssetDir.h"
#include "app/Fatal.h"
#include "app/MatchReport.h"
#include "app/ProcessStart.h"
#include "app/Recorder.h"
#include "app/Replayer.h"
#include "app/StartTap.h"
#include "app/TapQueue.h"
#include "app/window/EventPump.h"
#include "app/window/FrameStats.h"
#include "app/window/GlDriverPreload.h"
#include "app/window/PauseControl.h"
#include "app/window/ScreenTapper.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/render/RenderScale.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/SceneTarget.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/SdlHaptics.h"
#include "engine/render/gl/Window.h"
#include "engine/services/Services.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/Catalogue.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/imgui/ImGuiLayer.h"
#include "engine/ui/imgui/UiPainter.h"
#include "game/LevelSet.h"
#include "game/autopilot/Pilot.h"
#include "game/autopilot/IdleOpponents.h"
#include "game/match/EndStateHash.h"
#include "game/hud/Tutorial.h"
#include "game/match/GameManager.h"
#include "game/match/LevelManager.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr glm::ivec2 phoneUpright{720, 1280};
constexpr float longestFrame = 0.1f;  // after a stall the game slows down rather than jumps

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The window's part of a scene's frame: the picture is drawn in the frame's rendering step. A
// reload makes the scene's systems anew; the loop hands this one its work again every frame.
class WindowFrame : public engine::SceneSystem {
public:
    explicit WindowFrame(engine::Scene&) {}

    std::function<void()> draw;

    void Render() override {
        if (draw) draw();
    }
};

// "WIDTHxHEIGHT", already checked by the command line.
glm::ivec2 WindowSize(const std::string& text) {
    glm::ivec2 size = phoneUpright;
    char x = 0;
    std::sscanf(text.c_str(), "%d%c%d", &size.x, &x, &size.y);
    return size;
}

// The command line's choice for this run ("auto" or a number, already checked), else the
// player's setting.
engine::RenderScale ChosenRenderScale(const Options& options, const engine::SettingValues& settings) {
    if (options.renderScale == "auto") return engine::RenderScale::Automatic();
    if (!options.renderScale.empty()) return engine::RenderScale::Fixed(std::stof(options.renderScale));
    return settings.renderScale ? engine::RenderScale::Fixed(*settings.renderScale) : engine::RenderScale::Automatic();
}

engine::ShadowQuality ChosenShadows(const Options& options, const engine::SettingValues& settings) {
    for (engine::ShadowQuality quality : {engine::ShadowQuality::Off, engine::ShadowQuality::Hard, engine::ShadowQuality::Soft})
        if (options.shadows == engine::ShadowQualityName(quality)) return quality;
    return settings.shadowQuality;
}

// The time a frame may take: one refresh of the display, or of the rate the game asks for when
// that is slower.
double FrameBudgetMs(int displayHz) {
    const int fps = engine::Application::TargetFrameRate();
    const int hz = fps > 0 && displayHz > 0 ? std::min(fps, displayHz) : fps > 0 ? fps : displayHz > 0 ? displayHz : 60;
    return 1000.0 / hz;
}

int DisplayHz(SDL_Window* window) {
    SDL_DisplayMode mode{};
    return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

// A match is being played: the pause button shows, and a pause stops it.
bool InPlay() { return GameManager::instance && GameManager::instance->state == GameManager::GameState::InGame; }

engine::Window OpenWindow(const Options& options) {
    // A phone that can turn keeps the game upright.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    try {
        // Upright at the phone's size, unless that does not fit the display or --window says.
        return engine::Window("Bricktide", WindowSize(options.windowSize), options.gles, !options.windowGiven);
    } catch (const engine::WindowError& e) {
        throw UsageError(std::string(e.what()) + "; run with --headless to play without a window");
    }
}

}  // namespace

int RunWindow(const Options& options, const LevelSet& levels, engine::Services& services, const Tape& tape) {
    engine::Input input;
    engine::Input ignored;  // a replay's input comes from its recording; the window can only close it
    std::vector<Tap> ignoredTaps;
    engine::FloatingJoystick stick;
    const bool timed = options.frames.has_value();
    PauseControl pause(!timed && !options.autopilot && !tape.replayer);
    EventPump events(tape.replayer ? ignored : input, stick, pause);
    std::unique_ptr<Pilot> autopilot = MakePilot(options.novice, options.seed);
    ScreenTapper tapper;
    // The autopilot starts each match as the headless run does, so a timed run from a seed is
    // the headless run's match.
    StartTap startTap(tape.recorder);
    const bool autoStart = options.autopilot && !tape.replayer;

    engine::SceneSettings settings = levels.ForLevel(services.store.GetInt(LevelManager::LevelKey, 1)).Settings();
    settings.seed = options.seed;
    if (tape.replayer) settings.fixedDelta = tape.replayer->Header().fixedDelta;
    engine::Scene scene(settings);
    scene.Provide(&services);
    scene.Provide(&input);
    if (tape.replayer) tape.replayer->Restore(scene, input);

    // The fonts, the meshes and the level are made on worker threads while the window opens,
    // which takes the longest. Until the level is loaded nothing here touches the scene, the
    // services or the log; the sound and rumble outputs come after the first frame.
    std::future<engine::UiFonts> fonts = engine::UiFonts::MakeLater();
    std::future<std::vector<engine::Mesh>> meshes = std::async(std::launch::async, engine::SceneRenderer::BuildFixedMeshes);
    // The player's language, before the level makes its first lines.
    try {
        engine::Catalogue::Use(AssetDir() / "messages", engine::Catalogue::Language(services.settings.Get().language));
    } catch (const UsageError&) {
        // No game data, so no catalogues: English.
    }
    std::future<void> loaded = std::async(std::launch::async, [&] {
        scene.Load(RecordedBuilder(levels, tape.recorder, input, services));
    });
    // After the workers have started: a thread cannot start while a library loads.
    GlDriverPreload driver;
    engine::Window window = OpenWindow(options);
    if (options.fullscreen) SDL_SetWindowFullscreen(window.Handle(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    engine::SceneRenderer renderer(meshes.get(), ChosenShadows(options, services.settings.Get()));
    loaded.get();
    if (autoStart) startTap.Follow(scene);
    MatchEnd match;
    match.Follow(scene);
    engine::ImGuiLayer ui(window.Handle(), fonts.get());
    driver.Release();  // the window's programs are made, so its context keeps the compiler
    // The scale only ever changes how the picture is drawn: nothing that plays reads it.
    engine::RenderScale renderScale = ChosenRenderScale(options, services.settings.Get());
    engine::SceneTarget target;
    const int displayHz = DisplayHz(window.Handle());

    FrameStats stats;
    double startupMs = 0.0;
    Clock::time_point last = Clock::now();
    bool shoot = false;  // this frame's picture goes to the screenshot file
    auto draw = [&] {
        const glm::ivec2 size = window.DrawableSize();
        const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
        renderer.Draw(scene, target.Begin(size, renderScale.Value()), aspect, renderScale.Value());
        target.Present();
        ui.BeginFrame();
        engine::PaintUserInterface(scene, stick, ui);
        if (const engine::UIButton* focused = events.Focused()) engine::PaintFocus(*focused, ui);
        pause.Paint(ui, engine::ScreenPoints(glm::vec2(size)), InPlay());
        ui.EndFrame();
        if (shoot) engine::WriteScreenshot(*options.screenshot, size);
    };
    bool screenSaverOff = false;

    bool menuRestart = false;  // the menu pressed the restart key in this frame
    auto pumpState = [&] { return EventPump::PauseState{InPlay(), services.settings.Get()}; };
    // While paused the game stands still: no frame steps it, and none goes into a recording.
    // False when the player quit from the menu or closed the window.
    auto holdPaused = [&] {
        while (pause.Paused()) {
            draw();
            window.Swap();
            SDL_Delay(16);
            std::vector<Tap> none;
            if (!events.Pump(window.Handle(), scene, none, pumpState())) return false;
            if (pause.Paused() && pause.Choices() != services.settings.Get()) services.ChangeSettings(pause.Choices());
            switch (pause.TakeAction()) {
                case PauseMenu::Action::Quit: return false;
                case PauseMenu::Action::ShowTutorial:
                    // The level starts again, with its tutorial: it only shows, so the match is
                    // the restart's.
                    Tutorial::ShowAgain();
                    [[fallthrough]];
                case PauseMenu::Action::Restart:
                    // The restart key, so a recording of the run restarts where this one did.
                    input.PressKey(engine::KeyCode::R);
                    menuRestart = true;
                    break;
                default: break;
            }
        }
        return true;
    };

    for (uint64_t frame = 1; (!timed || frame <= *options.frames) && !(tape.replayer && tape.replayer->Done()); ++frame) {
        const Clock::time_point start = Clock::now();
        input.BeginFrame();
        TapQueue& taps = scene.System<TapQueue>();
        WindowFrame& hook = scene.System<WindowFrame>();
        if (menuRestart) input.ReleaseKey(engine::KeyCode::R);
        menuRestart = false;
        if (!events.Pump(window.Handle(), scene, tape.replayer ? ignoredTaps : taps.taps, pumpState())) break;
        if (pause.Paused()) {
            if (!holdPaused()) break;
            last = Clock::now();
        }
        ignoredTaps.clear();
        float replayDelta = 0.0f;
        if (tape.replayer) {
            replayDelta = tape.replayer->BeforeFrame(scene, input);
        } else if (options.autopilot) {
            tapper.Tap(scene, engine::ScreenPoints(glm::vec2(window.DrawableSize())), taps.taps);
            autopilot->Steer(scene, input);
        } else {
            engine::HideStickUnderButtons(scene, stick);
            stick.Update(scene.FindComponent<engine::Joystick>(true), input);
        }
        if (const bool off = engine::Application::SleepTimeout() == engine::Application::NeverSleep;
            off != screenSaverOff) {
            screenSaverOff = off;
            off ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }

        const float dt = tape.replayer ? replayDelta
                         : timed       ? 1.0f / static_cast<float>(options.fps)
                                       : std::min(longestFrame, static_cast<float>(Milliseconds(start - last) / 1000.0));
        last = start;
        hook.draw = draw;
        shoot = timed && options.screenshot && frame == *options.frames;
        if (tape.recorder) tape.recorder->BeforeFrame(scene, input, dt);
        scene.Frame(dt);
        if (tape.replayer) tape.replayer->AfterFrame(scene);
        if (autoStart) startTap.AfterFrame(scene, engine::ScreenPoints(glm::vec2(window.DrawableSize())));
        if (options.idleOpponents) HoldOpponents(scene);
        if (tape.recorder) tape.recorder->EndFrame();
        match.Follow(scene);
        window.Swap();

        const Clock::time_point end = Clock::now();
        if (frame == 1) startupMs = Milliseconds(end - ProcessStart());
        stats.Add(Milliseconds(end - start));
        renderScale.FrameTook(Milliseconds(end - start), FrameBudgetMs(displayHz));
        // Paced by the frame rate the game asks for, a replay by its recorded frame times.
        const int fps = engine::Application::TargetFrameRate();
        const double frameSeconds = tape.replayer ? dt : fps > 0 ? 1.0 / fps : 0.0;
        if (!timed && frameSeconds > 0.0) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
            if (due > end) SDL_Delay(static_cast<Uint32>(Milliseconds(due - end)));
        }
        // Sound and rumble open once the first picture is up: opening them costs start-up a
        // few milliseconds, and the first frame makes no sound (the start screen waits for a tap).
        // A run that ends here never opens them: the exit would wait for the device probing.
        if (frame == 1 && !(timed && frame == *options.frames)) {
            // Pads, for play and the menus; a machine without them goes on without.
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) engine::LogLine("no gamepads: " + std::string(SDL_GetError()));
            services.haptics.SetOutput(engine::SdlHaptics::Create());
            services.audio.SetOutput(engine::SdlAudio::Create());
        }
    }
    const std::string hash = EndStateHashText(scene);
    scene.Quit();

    // The result goes out as soon as the last frame is done, before the sound, the window and
    // the driver are taken down.
    if (tape.replayer) tape.replayer->ReportEnd();
    if (timed || tape.replayer) {
        nlohmann::ordered_json line = {
            {"result", match.Result()},
            {"frames", stats.Count()},
            {"startupMs", std::round(startupMs * 10.0) / 10.0},
            {"gl", window.Gles() ? "es" : "core"},
            {"frameMs", {{"median", std::round(stats.Quantile(0.5) * 100.0) / 100.0},
                         {"p99", std::round(stats.Quantile(0.99) * 100.0) / 100.0}}},
            {"seed", options.seed},
            {"hash", hash},
        };
        AddMatchReport(line, scene);
        std::printf("%s\n", line.dump().c_str());
        std::fflush(stdout);
    }
    services.haptics.SetOutput(nullptr);
    services.audio.SetOutput(nullptr);
    return 0;
}

}  // namespace app
