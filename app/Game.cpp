#include "app/Game.h"

#include <cstdio>

#include "app/Fatal.h"
#include "app/HeadlessRun.h"
#if BRICKTIDE_WINDOW
#include "app/window/WindowRun.h"
#endif
#include "engine/data/SceneData.h"
#include "engine/services/Services.h"
#include "game/LevelSet.h"
#include "game/LevelTypes.h"
#include "game/match/LevelManager.h"

namespace app {

namespace {

engine::Database OpenDatabase(const Options& options) {
    return engine::Database(options.dataDir ? *options.dataDir : engine::Database::DefaultDataDir());
}

int PrintEvents(const engine::Analytics& analytics) {
    for (const auto& event : analytics.Events())
        std::printf("%s %s\n", std::string(engine::StatusName(event.status)).c_str(), event.label.c_str());
    return 0;
}

// Where the level set lies: the one place that knows the data folder's layout.
std::filesystem::path LevelFolder() { return std::filesystem::path(BRICKTIDE_ASSET_DIR) / "levels"; }

}  // namespace

int Run(const Options& options) {
    engine::Services services{OpenDatabase(options)};
    if (options.events) return PrintEvents(services.analytics);

    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    const LevelSet levels = options.level ? LevelSet::Single(engine::LoadSceneFile(*options.level, types))
                                          : LevelSet::FromFolder(LevelFolder(), types);
    if (options.levelNumber) services.store.SetInt(LevelManager::LevelKey, *options.levelNumber);

#if BRICKTIDE_WINDOW
    if (!options.headless) return RunWindow(options, levels, services);
#else
    if (!options.headless) throw UsageError("this build has no window; run with --headless");
#endif
    return RunHeadless(options, levels, services);
}

}  // namespace app
