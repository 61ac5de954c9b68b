// bricktide: plays the game in a window, or headless for tests and servers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Fatal.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/services/StorageError.h"
#include "game/match/LevelManager.h"

namespace {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "bricktide: %s\n", message.c_str());
    return code;
}

std::string Shown(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", number);
    return text;
}

// A number from `low` to `high` (above `low` when `aboveLow`; whole when `whole`). The message
// names the value and the range only, so a typo gets a short line.
CLI::Validator Within(double low, double high, bool whole, bool aboveLow = false) {
    const std::string range = (aboveLow ? "above " + Shown(low) + " up to " : Shown(low) + " to ") + Shown(high);
    const std::string kind = whole ? "a whole number" : "a number";
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            const bool number = end != text.c_str() && *end == '\0' && std::isfinite(value) && (!whole || value == std::floor(value));
            if (!number || value < low || value > high || (aboveLow && value == low))
                return "\"" + text.substr(0, 40) + "\" is not " + kind + " " + range;
            return {};
        },
        kind + " " + range);
}

// "WIDTHxHEIGHT", both at least 64 and at most 8192 pixels.
const CLI::Validator WindowSize(
    [](std::string& text) -> std::string {
        unsigned width = 0, height = 0;
        char x = 0, extra = 0;
        if (std::sscanf(text.c_str(), "%u%c%u%c", &width, &x, &height, &extra) != 3 || (x != 'x' && x != 'X'))
            return "expected WIDTHxHEIGHT, e.g. 1080x2340, not " + text;
        if (width < 64 || height < 64 || width > 8192 || height > 8192)
            return "width and height must be 64 to 8192 pixels, not " + text;
        return "";
    },
    "WIDTHxHEIGHT");

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    CLI::App cli{"Bricktide: build boats from bricks and race across the islands."};
    cli.add_flag("--headless", options.headless, "Run without a window; print the result as one JSON line");
    CLI::Option* seed = cli.add_option("--seed", options.seed, "Seed of the random source (a run replays from its seed)");
    CLI::Option* level = cli.add_option("--level", options.level,
                                        "Level file to play, or a level set's folder (default: the level set, by the "
                                        "stored level number)");
    CLI::Option* levelNumber =
        cli.add_option("--level-number", options.levelNumber, "Play level N as if N were stored (stores it)")
            ->check(Within(1, LevelManager::MaxLevel, true));
    cli.add_option("--data-dir", options.dataDir, "Folder for the save file (default: $XDG_DATA_HOME/bricktide)");
    CLI::Option* maxSeconds = cli.add_option("--max-seconds", options.maxSeconds, "Headless time limit in game seconds")
                                  ->check(Within(0, app::Options::MaxSeconds, false, true));
    CLI::Option* events = cli.add_flag("--events", options.events, "Print the analytics queue, one event a line, and exit");
    CLI::Option* input =
        cli.add_option("--input", options.input, "Headless: play the stick and keys of this input script");
    CLI::Option* frames = cli.add_option("--frames", options.frames,
                                         "Window: stop after N frames of 1/fps s and print the frame times")
                              ->check(Within(1, app::Options::MaxFrames, true));
    CLI::Option* fps = cli.add_option("--fps", options.fps, "Frames per game second of --headless and --frames runs (default 60)")
        ->check(Within(app::Options::MinFps, app::Options::MaxFps, true));
    cli.add_option("--screenshot", options.screenshot, "Window: write the last frame as a PNG file")->needs(frames);
    CLI::Option* autopilot =
        cli.add_flag("--autopilot", options.autopilot, "The game plays itself, by the stick alone (timing runs, tests)")
            ->excludes(input);
    cli.add_flag("--gles", options.gles, "Window: draw with OpenGL ES 3.0 (taken anyway without desktop OpenGL 3.3)");
    cli.add_option("--window", options.windowSize, "Window: its size in pixels, WIDTHxHEIGHT (default 720x1280)")
        ->check(WindowSize);
    cli.set_version_flag("--version", std::string("bricktide ") + BRICKTIDE_VERSION);
    CLI::Option* idle =
        cli.add_flag("--idle-opponents", options.idleOpponents, "The opponents stay disabled for the whole match");
    CLI::Option* record = cli.add_option("--record", options.record, "Write a recording of the run to this file");
    CLI::Option* replay =
        cli.add_option("--replay", options.replay, "Play this recording back (its seed, level, frame times and input)")
            ->excludes(input, autopilot, idle, seed, maxSeconds, record, events, levelNumber, fps);
    cli.add_flag("--no-record", options.noRecord, "Window: keep no recording of the run in the data folder (last.rec)")
        ->excludes(record);
    cli.add_option("--bake-navmesh", options.bakeNavMesh,
                   "Build the navigation meshes of the levels (--level, or the level folder) into this folder, as "
                   "the build ships them, and exit")
        ->excludes(events, input, frames, autopilot, idle, record, replay);
    cli.add_flag("--tutorial", options.tutorial, "Show the first level's tutorial again, on whatever level is played");
    cli.add_flag("--log", options.log, "Print the debug log to stderr as well as warnings and errors");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(2, std::string(e.what()) + " (see --help)");
    }
    if (fps->count() > 0 && !options.headless && !options.frames)
        return Fail(2, "--fps: only --headless and --frames runs take a frame rate (see --help)");

    options.levelGiven = level->count() > 0;
    engine::SetLogEcho(options.log);
    try {
        return app::Run(options);
    } catch (const app::UsageError& e) {
        return Fail(2, e.what());
    } catch (const engine::DataError& e) {
        return Fail(2, e.what());
    } catch (const engine::StorageError& e) {
        return Fail(2, e.what());
    } catch (const std::exception& e) {
        return Fail(1, std::string("internal failure: ") + e.what());
    }
}
