#include "app/window/WindowRun.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/Fatal.h"
#include "app/window/EventPump.h"
#include "app/window/FrameStats.h"
#include "app/window/ScreenTapper.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/SdlHaptics.h"
#include "engine/render/gl/Window.h"
#include "engine/services/Services.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/imgui/ImGuiLayer.h"
#include "engine/ui/imgui/UiPainter.h"
#include "game/autopilot/Autopilot.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Taken while the program starts, before main, so start-up counts from (nearly) the launch.
const Clock::time_point processStart = Clock::now();

constexpr glm::ivec2 phoneUpright{720, 1280};
constexpr float fixedFrame = 1.0f / 60.0f;
constexpr float longestFrame = 0.1f;  // after a stall the game slows down rather than jumps

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The window's part of a scene's frame: taps on buttons are delivered during the frame's
// updates (so a reload they ask for waits for the frame's end), and the picture is drawn in
// the frame's rendering step. A reload makes the scene's systems anew; the loop hands this
// one its work again every frame.
class WindowFrame : public engine::SceneSystem {
public:
    explicit WindowFrame(engine::Scene&) {}

    std::vector<engine::Ref<engine::UIButton>> taps;
    std::function<void()> draw;

    void Update(float) override {
        std::vector<engine::Ref<engine::UIButton>> now;
        now.swap(taps);
        for (const auto& button : now)
            if (button) button->Click();
    }
    void Render() override {
        if (draw) draw();
    }
};

engine::Window OpenWindow() {
    try {
        return engine::Window("Bricktide", phoneUpright);
    } catch (const engine::WindowError& e) {
        throw UsageError(std::string(e.what()) + "; run with --headless to play without a window");
    }
}

}  // namespace

int RunWindow(const Options& options, const engine::SceneData& level, engine::Services& services) {
    // A scripted window run (pictures of given moments) plays its script as the headless run does.
    std::optional<engine::InputScript> script;
    try {
        if (options.input) script = engine::InputScript::Load(*options.input);
    } catch (const engine::InputScriptError& e) {
        throw UsageError(e.what());
    }
    engine::Window window = OpenWindow();
    engine::SceneRenderer renderer;
    engine::ImGuiLayer ui(window.Handle(), window.Context());
    services.haptics.SetOutput(engine::SdlHaptics::Create());
    services.audio.SetOutput(engine::SdlAudio::Create());

    engine::Input input;
    engine::FloatingJoystick stick;
    EventPump events(input, stick);
    Autopilot autopilot;
    ScreenTapper tapper;

    engine::SceneSettings settings = level.Settings();
    settings.seed = options.seed;
    engine::Scene scene(settings);
    scene.Provide(&services);
    scene.Provide(&input);
    scene.Load(level.Builder());

    const bool timed = options.frames.has_value();
    FrameStats stats;
    double startupMs = 0.0;
    Clock::time_point last = Clock::now();
    bool shoot = false;  // this frame's picture goes to the screenshot file
    auto draw = [&] {
        const glm::ivec2 size = window.DrawableSize();
        renderer.Draw(scene, size);
        ui.BeginFrame();
        engine::PaintUserInterface(scene, stick, ui);
        ui.EndFrame();
        if (shoot) engine::WriteScreenshot(*options.screenshot, size);
    };
    bool screenSaverOff = false;

    for (uint64_t frame = 1; !timed || frame <= *options.frames; ++frame) {
        const Clock::time_point start = Clock::now();
        input.BeginFrame();
        WindowFrame& hook = scene.System<WindowFrame>();
        if (!events.Pump(window.Handle(), scene, hook.taps)) break;
        if (options.autopilot) {
            tapper.Tap(scene, hook.taps);
            autopilot.Steer(scene, input);
        } else if (script) {
            tapper.Tap(scene, hook.taps);
            script->Apply(static_cast<int>(frame), input);
        } else {
            stick.Update(scene.FindComponent<engine::Joystick>(true), input);
        }
        if (const bool off = engine::Application::SleepTimeout() == engine::Application::NeverSleep;
            off != screenSaverOff) {
            screenSaverOff = off;
            off ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }

        const float dt = timed ? fixedFrame : std::min(longestFrame, static_cast<float>(Milliseconds(start - last) / 1000.0));
        last = start;
        hook.draw = draw;
        shoot = timed && options.screenshot && frame == *options.frames;
        scene.Frame(dt);
        window.Swap();

        const Clock::time_point end = Clock::now();
        if (frame == 1) startupMs = Milliseconds(end - processStart);
        stats.Add(Milliseconds(end - start));
        const int fps = engine::Application::TargetFrameRate();
        if (!timed && fps > 0) {
            const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (due > end) SDL_Delay(static_cast<Uint32>(Milliseconds(due - end)));
        }
    }
    scene.Quit();
    services.haptics.SetOutput(nullptr);
    services.audio.SetOutput(nullptr);

    if (timed) {
        nlohmann::ordered_json line = {
            {"frames", stats.Count()},
            {"startupMs", std::round(startupMs * 10.0) / 10.0},
            {"frameMs", {{"median", std::round(stats.Quantile(0.5) * 100.0) / 100.0},
                         {"p99", std::round(stats.Quantile(0.99) * 100.0) / 100.0}}},
        };
        std::printf("%s\n", line.dump().c_str());
    }
    return 0;
}

}  // namespace app
