// Start-up of a window run to its first drawn frame, beside what the platform alone costs, and
// its exit. Each iteration of the start-up runs, in fresh processes one after the other:
//   bare       this program again, told to only load SDL, start its video, open a 720x1280
//              window with an OpenGL 3.3 core context and swap once: what any SDL program drawing
//              with GL pays on this machine, from its main() to the swap. It loads SDL when it
//              starts, as the game loads its window module, so both count SDL's libraries;
//   the game   `bricktide --autopilot --frames 1` on the level set, with a fresh data folder:
//              its result line's startupMs, from the program's start to the first swap.
// The counters are the means of both and of their difference (overBareMs, the game's own part);
// the time is the game's. Alternating the two keeps a busy host's drift out of the difference.
// A second benchmark times the exit of a 60-frame run, from its result line to its end.
// It needs a display: run it under xvfb-run.
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view bareFlag = "--bare-window";

template <typename Function>
Function Symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

// The bare program: prints {"firstSwapMs": ...}, or nothing when SDL or GL failed.
int BareWindow(Clock::time_point start) {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW);
    if (!sdl) return 1;
    auto initSubSystem = Symbol<decltype(&SDL_InitSubSystem)>(sdl, "SDL_InitSubSystem");
    auto setAttribute = Symbol<decltype(&SDL_GL_SetAttribute)>(sdl, "SDL_GL_SetAttribute");
    auto createWindow = Symbol<decltype(&SDL_CreateWindow)>(sdl, "SDL_CreateWindow");
    auto createContext = Symbol<decltype(&SDL_GL_CreateContext)>(sdl, "SDL_GL_CreateContext");
    auto swapWindow = Symbol<decltype(&SDL_GL_SwapWindow)>(sdl, "SDL_GL_SwapWindow");
    auto quit = Symbol<decltype(&SDL_Quit)>(sdl, "SDL_Quit");
    if (!initSubSystem || !setAttribute || !createWindow || !createContext || !swapWindow || !quit) return 1;
    if (initSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    setAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    setAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    setAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    setAttribute(SDL_GL_DOUBLEBUFFER, 1);
    setAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = createWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280, SDL_WINDOW_OPENGL);
    if (!window || !createContext(window)) return 1;
    swapWindow(window);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("{\"firstSwapMs\": %.2f}\n", ms);
    quit();
    return 0;
}

struct Measured {
    double value;  // of the key asked for
    double exitMs;  // from the last output to the program's end
};

// Runs a program to its end and reads `key` from the JSON of its last line of output.
std::optional<Measured> Measure(const std::vector<std::string>& arguments, const char* key) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    Clock::time_point lastOutput = Clock::now();
    for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        lastOutput = Clock::now();
    }
    close(out[0]);
    int status = 0;
    if (!spawned || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    const double exitMs = std::chrono::duration<double, std::milli>(Clock::now() - lastOutput).count();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const nlohmann::json line = nlohmann::json::parse(text.substr(text.rfind('\n') + 1), nullptr, false);
    if (!line.is_object() || !line.contains(key) || !line[key].is_number()) return std::nullopt;
    return Measured{line[key].get<double>(), exitMs};
}

void BM_WindowStartUp(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("bricktide-window-startup-" + std::to_string(getpid()));
    double bare = 0.0, game = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const std::optional<Measured> floor = Measure({self, std::string(bareFlag)}, "firstSwapMs");
        const std::optional<Measured> startup =
            Measure({BRICKTIDE_EXE, "--autopilot", "--frames", "1", "--data-dir", data.string()}, "startupMs");
        if (!floor || !startup) {
            state.SkipWithError(floor ? "the game did not print its result line" : "no OpenGL 3.3 window on this display");
            break;
        }
        bare += floor->value;
        game += startup->value;
        state.SetIterationTime(startup->value / 1000.0);
    }
    std::filesystem::remove_all(data);
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        state.counters["bareMs"] = bare / n;
        state.counters["startupMs"] = game / n;
        state.counters["overBareMs"] = (game - bare) / n;
    }
}
BENCHMARK(BM_WindowStartUp)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The exit of a timed run: from its result line, which it prints once its last frame is done,
// to the end of the process. The time is that tail; its counters the mean and the longest.
void BM_WindowExit(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("bricktide-window-exit-" + std::to_string(getpid()));
    double total = 0.0, longest = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const std::optional<Measured> run =
            Measure({BRICKTIDE_EXE, "--autopilot", "--frames", "60", "--data-dir", data.string()}, "frames");
        if (!run) {
            state.SkipWithError("the game did not print its result line");
            break;
        }
        total += run->exitMs;
        longest = std::max(longest, run->exitMs);
        state.SetIterationTime(run->exitMs / 1000.0);
    }
    std::filesystem::remove_all(data);
    if (state.iterations() > 0) {
        state.counters["exitMs"] = total / static_cast<double>(state.iterations());
        state.counters["longestExitMs"] = longest;
    }
}
BENCHMARK(BM_WindowExit)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    if (argc == 2 && argv[1] == bareFlag) return BareWindow(start);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
