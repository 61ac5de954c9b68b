// Start-up of a headless run, two ways:
//   BM_ProcessToFirstFrame    the whole program, `bricktide --headless --max-seconds 0.01` (one
//                             frame) in a fresh process: loading the libraries, reading the
//                             command line, opening the save file in a temporary folder, parsing
//                             and checking the level, building the scene, reading its navigation
//                             mesh (the one the build baked and ships), the first frame, and
//                             the exit with its result line.
//   BM_HeadlessStartToFirstFrame  the same work inside this process on level.json, leaving out
//                             what a process start costs (loading libraries) and the save file
//                             (the services are in memory); /0 builds the navigation mesh, as
//                             a level the build did not bake does on its first run, /1 reads
//                             the shipped one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/SceneData.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/services/Services.h"
#include "game/LevelTypes.h"

extern char** environ;

namespace {

#ifdef BRICKTIDE_EXE
void BM_ProcessToFirstFrame(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("bricktide-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    const std::string dataArg = data.string();
    char* argv[] = {const_cast<char*>(BRICKTIDE_EXE), const_cast<char*>("--headless"), const_cast<char*>("--max-seconds"),
                    const_cast<char*>("0.01"), const_cast<char*>("--data-dir"), const_cast<char*>(dataArg.c_str()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, BRICKTIDE_EXE, &quiet, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not run to its result line");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto level = std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels" / "level.json";
    engine::SetShippedNavMeshFolder(state.range(0) ? BRICKTIDE_NAVMESH_DIR : "");
    for (auto _ : state) {
        engine::ComponentTypes types;
        RegisterLevelTypes(types);
        engine::SceneData data = engine::LoadSceneFile(level, types);
        engine::Services services{engine::Database::InMemory()};
        engine::Input input;
        engine::Scene scene(data.Settings());
        scene.Provide(&services);
        scene.Provide(&input);
        scene.Load(data.Builder());
        scene.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(scene.ObjectCount());
    }
    engine::SetShippedNavMeshFolder({});
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
