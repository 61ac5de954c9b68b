#include "app/Game.h"

#include <chrono>
#include <cstdio>

#include "app/Fatal.h"
#include "app/HeadlessRun.h"
#if BRICKTIDE_WINDOW
#include "app/window/WindowRun.h"
#endif
#include "engine/data/SceneData.h"
#include "engine/services/Services.h"
#include "game/LevelTypes.h"

namespace app {

namespace {

// How long saves kept back during play (another program held the file) are retried at the end.
constexpr std::chrono::seconds SaveRetry{3};

engine::Database OpenDatabase(const Options& options) {
    return engine::Database(options.dataDir ? *options.dataDir : engine::Database::DefaultDataDir());
}

int PrintEvents(const engine::Analytics& analytics) {
    for (const auto& event : analytics.Events())
        std::printf("%s %s\n", std::string(engine::StatusName(event.status)).c_str(), event.label.c_str());
    return 0;
}

}  // namespace

int Run(const Options& options) {
    engine::Services services{OpenDatabase(options)};
    if (options.events) return PrintEvents(services.analytics);

    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const engine::SceneData level = engine::LoadSceneFile(options.level, types);

#if BRICKTIDE_WINDOW
    const int status = options.headless ? RunHeadless(options, level, services) : RunWindow(options, level, services);
#else
    if (!options.headless) throw UsageError("this build has no window; run with --headless");
    const int status = RunHeadless(options, level, services);
#endif
    // A save that could not be made during play is tried again now, after the result is out.
    services.database.Flush(SaveRetry);
    return status;
}

}  // namespace app
