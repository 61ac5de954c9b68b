#include "app/Game.h"

#include <cstdio>

#include "app/Fatal.h"
#include "app/HeadlessRun.h"
#if BRICKTIDE_WINDOW
#include "app/window/WindowRun.h"
#endif
#include "engine/core/Log.h"
#include "engine/data/SceneData.h"
#include "engine/services/Services.h"
#include "game/LevelTypes.h"

namespace app {

namespace {

std::filesystem::path DataDir(const Options& options) {
    return options.dataDir ? *options.dataDir : engine::Database::DefaultDataDir();
}

#if BRICKTIDE_WINDOW
// A window run keeps its debug log in the data folder, so a player's report can include it.
class LastRunLog {
public:
    explicit LastRunLog(const std::filesystem::path& dir) {
        const std::filesystem::path path = dir / "last-run.log";
        if (!engine::OpenLogFile(path)) engine::LogWarning("cannot write the run's log to " + path.string());
    }
    ~LastRunLog() { engine::CloseLogFile(); }
    LastRunLog(const LastRunLog&) = delete;
    LastRunLog& operator=(const LastRunLog&) = delete;
};
#endif

int PrintEvents(const engine::Analytics& analytics) {
    for (const auto& event : analytics.Events())
        std::printf("%s %s\n", std::string(engine::StatusName(event.status)).c_str(), event.label.c_str());
    return 0;
}

}  // namespace

int Run(const Options& options) {
    engine::Services services{engine::Database(DataDir(options))};
    if (options.events) return PrintEvents(services.analytics);

    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const engine::SceneData level = engine::LoadSceneFile(options.level, types);

#if BRICKTIDE_WINDOW
    if (!options.headless) {
        const LastRunLog log(DataDir(options));
        return RunWindow(options, level, services);
    }
#else
    if (!options.headless) throw UsageError("this build has no window; run with --headless");
#endif
    return RunHeadless(options, level, services);
}

}  // namespace app
