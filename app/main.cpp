// bricktide: plays the game in a window, or headless for tests and servers.
#include <cstdio>
#include <exception>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Fatal.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/services/StorageError.h"

namespace {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "bricktide: %s\n", message.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    options.level = std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json";

    CLI::App cli{"Bricktide: build boats from bricks and race across the islands."};
    cli.add_flag("--headless", options.headless, "Run without a window; print the result as one JSON line");
    cli.add_option("--seed", options.seed, "Seed of the random source (a run replays from its seed)");
    cli.add_option("--level", options.level, "Level file to play (default: the shipped level)");
    cli.add_option("--data-dir", options.dataDir, "Folder for the save file (default: $XDG_DATA_HOME/bricktide)");
    cli.add_option("--max-seconds", options.maxSeconds, "Headless time limit in game seconds")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--events", options.events, "Print the analytics queue, one event a line, and exit");
    CLI::Option* input =
        cli.add_option("--input", options.input, "Headless: play the stick and keys of this input script");
    CLI::Option* frames = cli.add_option("--frames", options.frames,
                                         "Window: stop after N frames of 1/60 s and print the frame times")
                              ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot, "Window: write the last frame as a PNG file")->needs(frames);
    cli.add_flag("--autopilot", options.autopilot, "The game plays itself, by the stick alone (timing runs, tests)")
        ->excludes(input);
    cli.add_flag("--idle-opponents", options.idleOpponents, "Headless: the opponents stay disabled for the whole match");
    cli.add_flag("--log", options.log, "Print the debug log to stderr as well as warnings and errors");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return Fail(2, std::string(e.what()) + " (see --help)");
    }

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
