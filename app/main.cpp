// bricktide: plays the game in a window, or headless for tests and servers.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Fatal.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/render/RenderScale.h"
#include "engine/services/StorageError.h"
#include "game/match/LevelManager.h"

namespace {

// Writes to stderr, so stdout carries only the run's own results, and hands the code back for main
// to return: 2 for something the user can put right, 1 for an internal failure.
int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "bricktide: %s\n", message.c_str());
    return code;
}

// %.10g leaves out trailing zeros, so a limit reads as 64 or 0.5 in messages, not as 64.000000.
std::string Shown(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", number);
    return text;
}

// A number from `low` to `high` (above `low` when `aboveLow`; whole when `whole`), written in
// decimal: no hex, no blanks, nothing after it. The message names the value and the range
// only, so a typo gets a short line.
CLI::Validator Within(double low, double high, bool whole, bool aboveLow = false) {
    const std::string range = (aboveLow ? "above " + Shown(low) + " up to " : Shown(low) + " to ") + Shown(high);
    const std::string kind = whole ? "a whole number" : "a number";
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const char* end = text.data() + text.size();
            const auto read = std::from_chars(text.data(), end, value);
            const bool decimal = text.find_first_of("xXpP") == std::string::npos;
            const bool number = read.ec == std::errc() && read.ptr == end && decimal && std::isfinite(value) &&
                                (!whole || (value == std::floor(value) && text.find_first_of(".eE") == std::string::npos));
            if (!number || value < low || value > high || (aboveLow && value == low))
                return "\"" + text.substr(0, 40) + "\" is not " + kind + " " + range;
            return {};
        },
        kind + " " + range);
}

// A file or folder name; an empty one would name the working folder or nothing at all.
const CLI::Validator Named(
    [](std::string& text) -> std::string { return text.empty() ? "an empty name is not a file" : ""; }, "PATH");

// "WIDTHxHEIGHT", both at least 64 and at most 8192 pixels, in decimal digits.
const CLI::Validator WindowSize(
    [](std::string& text) -> std::string {
        const size_t x = text.find_first_of("xX");
        auto side = [&](std::string_view digits, unsigned& out) {
            // Digits only, and few enough that the number cannot wrap.
            if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
                return false;
            std::from_chars(digits.data(), digits.data() + digits.size(), out);
            return true;
        };
        unsigned width = 0, height = 0;
        const std::string_view all(text);
        if (x == std::string::npos || !side(all.substr(0, x), width) || !side(all.substr(x + 1), height))
            return "expected WIDTHxHEIGHT, e.g. 1080x2340, not " + text.substr(0, 40);
        if (width < 64 || height < 64 || width > 8192 || height > 8192)
            return "width and height must be 64 to 8192 pixels, not " + text;
        return "";
    },
    "WIDTHxHEIGHT");

// Whether `file` can be written, found out without changing it: a file that is there is opened
// for writing but not emptied (nor waited on, if it is a FIFO); one that is not is made and
// removed again.
bool CanWrite(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    bool made = false;
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        made = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    if (made) ::unlink(file.c_str());
    return regular;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    CLI::App cli{"Bricktide: build boats from bricks and race across the islands."};
    cli.add_flag("--headless", options.headless, "Run without a window; print the result as one JSON line");
    CLI::Option* seed = cli.add_option("--seed", options.seed, "Seed of the random source (a run replays from its seed)")
                            ->check(Within(0, UINT32_MAX, true));
    CLI::Option* level = cli.add_option("--level", options.level,
                                        "Level file to play, or a level set's folder (default: the level set, by the "
                                        "stored level number)")
                            ->check(Named);
    CLI::Option* levelNumber =
        cli.add_option("--level-number", options.levelNumber, "Play level N as if N were stored (stores it)")
            ->check(Within(1, LevelManager::MaxLevel, true));
    cli.add_option("--data-dir", options.dataDir, "One folder for the save, settings, cache and log (default: the XDG folders)")
        ->check(Named);
    CLI::Option* maxSeconds = cli.add_option("--max-seconds", options.maxSeconds, "Headless time limit in game seconds")
                                  ->check(Within(0, app::Options::MaxSeconds, false, true));
    CLI::Option* events = cli.add_flag("--events", options.events, "Print the analytics queue, one event a line, and exit");
    CLI::Option* input =
        cli.add_option("--input", options.input, "Headless: play the stick and keys of this input script")->check(Named);
    CLI::Option* frames = cli.add_option("--frames", options.frames,
                                         "Window: stop after N frames of 1/fps s and print the frame times")
                              ->check(Within(1, app::Options::MaxFrames, true));
    CLI::Option* fps = cli.add_option("--fps", options.fps, "Frames per game second of --headless and --frames runs (default 60)")
        ->check(Within(app::Options::MinFps, app::Options::MaxFps, true));
    CLI::Option* screenshot = cli.add_option("--screenshot", options.screenshot, "Window: write the last frame as a PNG file")
                                  ->needs(frames)
                                  ->check(Named);
    std::string pilot;
    CLI::Option* autopilot =
        cli.add_option("--autopilot", pilot,
                       "The game plays itself, by the stick alone: as the expert (the default) or as a novice, a "
                       "first-time player (timing runs, balancing, tests)")
            ->expected(0, 1)
            ->check(CLI::IsMember({"expert", "novice"}))
            ->excludes(input);
    CLI::Option* gles = cli.add_flag("--gles", options.gles, "Window: draw with OpenGL ES 3.0 (taken anyway without desktop OpenGL 3.3)");
    CLI::Option* fullscreen =
        cli.add_flag("--fullscreen", options.fullscreen, "Window: start in fullscreen (F11 and Alt+Enter toggle it)");
    CLI::Option* window =
        cli.add_option("--window", options.windowSize, "Window: its size in pixels, WIDTHxHEIGHT (default 720x1280)")
            ->check(WindowSize);
    const CLI::Validator scale = Within(engine::RenderScale::MinFixed, 1, false);
    CLI::Option* renderScale = cli.add_option("--render-scale", options.renderScale,
                   "Window: the 3D picture's share of the window's width and height, " + Shown(engine::RenderScale::MinFixed) +
                       " to 1, or auto to follow the frame times (the interface stays sharp; default: the setting "
                       "renderScale, at first auto)")
        ->check(CLI::Validator(
            [scale](std::string& text) {
                return text == "auto" || scale(text).empty() ? std::string()
                                                             : "\"" + text.substr(0, 40) + "\" is neither auto nor " + scale.get_description();
            },
            "auto or " + scale.get_description()));
    CLI::Option* shadows = cli.add_option("--shadows", options.shadows, "Window: shadow quality, off, hard or soft (default: the setting shadowQuality, at first hard)")
        ->check(CLI::IsMember({"off", "hard", "soft"}));
    cli.set_version_flag("--version", std::string("bricktide ") + BRICKTIDE_VERSION);
    CLI::Option* idle =
        cli.add_flag("--idle-opponents", options.idleOpponents, "The opponents stay disabled for the whole match");
    CLI::Option* record =
        cli.add_option("--record", options.record, "Write a recording of the run to this file")->check(Named);
    CLI::Option* replay =
        cli.add_option("--replay", options.replay, "Play this recording back (its seed, level, frame times and input)")
            ->check(Named)
            ->excludes(input, autopilot, idle, seed, maxSeconds, record, events, levelNumber, fps);
    CLI::Option* noRecord = cli.add_flag("--no-record", options.noRecord, "Window: keep no recording of the run in the data folder (last.rec)")
        ->excludes(record);
    cli.add_option("--bake-navmesh", options.bakeNavMesh,
                   "Build the navigation meshes of the levels (--level, or the level folder) into this folder, as "
                   "the build ships them, and exit")
        ->check(Named)
        ->excludes(events, input, frames, autopilot, idle, record, replay);
    cli.add_flag("--check-levels", options.checkLevels,
                 "Read and check every level of the set (or of --level) and exit: 2 and a line per broken level")
        ->excludes(events, input, frames, autopilot, idle, record, replay);
    cli.add_flag("--tutorial", options.tutorial, "Show the first level's tutorial again, on whatever level is played");
    cli.add_flag("--log", options.log, "Print the debug log to stderr as well as warnings and errors");
    // The flags only a window run reads (a new one joins them here): a headless run given one
    // would quietly do something else than asked, a whole match for --frames 10.
    const std::vector<const CLI::Option*> windowOnly = {frames,  screenshot,  gles,       fullscreen,
                                                        window,  noRecord,    renderScale, shadows};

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
    for (const CLI::Option* flag : windowOnly)
        if (options.headless && flag->count() > 0)
            return Fail(2, flag->get_name() + ": only window runs take it; leave out --headless (see --help)");
    // Found out now rather than after the frames have been played.
    if (options.screenshot && !CanWrite(*options.screenshot))
        return Fail(2, "--screenshot: cannot write " + options.screenshot->string());

    options.levelGiven = level->count() > 0;
    options.windowGiven = window->count() > 0;
    options.autopilot = autopilot->count() > 0;
    options.novice = pilot == "novice";
    engine::SetLogEcho(options.log);
    try {
        const int status = app::Run(options);
        // A window run has saved and closed all it keeps by now. What is left is the libraries'
        // own teardown at exit (the sound system's device watcher alone can hold it for 0.1 s),
        // which the system does at once when the process ends.
        if (!options.headless && !options.events && !options.bakeNavMesh) {
            std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
            __lsan_do_leak_check();  // the sanitizer build's check at exit, which _Exit skips
#endif
            std::_Exit(status);
        }
        return status;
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
