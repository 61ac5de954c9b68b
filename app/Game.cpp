#include "app/Game.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/AssetDir.h"
#include "app/Fatal.h"
#include "app/HeadlessRun.h"
#include "app/LevelIdentity.h"
#include "app/NavMeshBake.h"
#include "app/Recorder.h"
#include "app/Replayer.h"
#include "app/Tape.h"
#if BRICKTIDE_WINDOW
#include "app/WindowModule.h"
#endif
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneData.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/services/Services.h"
#include "engine/services/UserFolders.h"
#include "game/LevelSet.h"
#include "game/LevelTypes.h"
#include "game/hud/Tutorial.h"
#include "game/match/LevelManager.h"

namespace app {

namespace {

// How long saves kept back during play (another program held the file) are retried at the end.
constexpr std::chrono::seconds SaveRetry{3};

engine::UserFolders Folders(const Options& options) {
    return options.dataDir ? engine::UserFolders::InOne(*options.dataDir) : engine::UserFolders::FromEnvironment();
}

// Earlier versions kept the mesh cache in the data folder; it moves to the cache folder once,
// where a rename can take it (else it stays, unused: a cache is only ever rebuilt).
void MoveOldCache(const engine::UserFolders& folders) {
    const std::filesystem::path old = folders.data / "cache";
    std::error_code error;
    if (old == folders.cache || !std::filesystem::is_directory(old, error) || std::filesystem::exists(folders.cache, error)) return;
    std::filesystem::create_directories(folders.cache.parent_path(), error);
    std::filesystem::rename(old, folders.cache, error);
}

#if BRICKTIDE_WINDOW
// A window run keeps its debug log in the state folder, so a player's report can include it.
class LastRunLog {
public:
    explicit LastRunLog(const std::filesystem::path& dir) {
        const std::filesystem::path path = dir / "last-run.log";
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (!engine::OpenLogFile(path)) engine::LogWarning("cannot write the run's log to " + path.string());
    }
    ~LastRunLog() { engine::CloseLogFile(); }
    LastRunLog(const LastRunLog&) = delete;
    LastRunLog& operator=(const LastRunLog&) = delete;
};
#endif

// Reads only: a listing changes nothing, and works on a folder it cannot write.
int PrintEvents(const std::filesystem::path& dataDir) {
    std::optional<engine::Database> database = engine::Database::ForReading(dataDir);
    if (!database) return 0;
    for (const auto& event : engine::Analytics(*database).Events())
        std::printf("%s %s\n", std::string(engine::StatusName(event.status)).c_str(), event.label.c_str());
    return 0;
}

// Refuses a recording file that is one the run reads: the recording would empty it first (the
// level or a template, lost; the input script, played as nothing).
void CheckNotRead(const std::filesystem::path& record, const Options& options, const LevelSet& levels, int levelNumber,
                  const std::filesystem::path* setFolder) {
    std::vector<std::filesystem::path> read;
    for (int number = setFolder ? 1 : levelNumber; number <= (setFolder ? LevelManager::LevelCycle : levelNumber); ++number)
        for (const std::filesystem::path& file : levels.ForLevel(number).Files()) read.push_back(file);
    if (options.input) read.push_back(*options.input);
    for (const std::filesystem::path& file : read) {
        std::error_code error;  // one that is not there yet is no file the run reads
        if (std::filesystem::equivalent(record, file, error))
            throw UsageError("--record: " + record.string() + " is " + file.string() +
                             ", which the run reads; record to another file");
    }
}

// The recording the run writes: the one asked for (the whole run), or in a window the data
// folder's last.rec (its last match; being only a convenience, it never stops the game when it
// cannot be written).
std::unique_ptr<Recorder> OpenRecorder(const Options& options, const engine::UserFolders& folders, const LevelSet& levels,
                                       int levelNumber, const std::filesystem::path* setFolder) {
    const bool keepLast = !options.headless && !options.noRecord && !options.replay;
    if (!options.record && !keepLast) return nullptr;
    if (options.record) {
        const engine::RecordingHeader header = HeaderFor(options, levels, levelNumber, setFolder);
        CheckNotRead(*options.record, options, levels, levelNumber, setFolder);
        try {
            return std::make_unique<Recorder>(*options.record, header);
        } catch (const engine::RecordingError& e) {
            throw UsageError(e.what());
        }
    }
    try {
        return std::make_unique<Recorder>(folders.data / "last.rec", HeaderFor(options, levels, levelNumber),
                                          Recorder::Span::LastMatch);
    } catch (const engine::RecordingError& e) {
        std::fprintf(stderr, "bricktide: warning: %s; playing on without a recording\n", e.what());
        return nullptr;
    }
}

}  // namespace

// Every level of the set, or the one file, read and checked as a start of it would.
int CheckLevels(const Options& options) {
    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    std::error_code error;
    const std::filesystem::path path = options.level.empty() ? AssetDir() / "levels" : options.level;
    if (!std::filesystem::is_directory(path, error)) {
        engine::LoadSceneFile(path, types);  // a broken file throws, as a start of it would
        std::printf("%s: sound\n", path.string().c_str());
        return 0;
    }
    const std::vector<std::string> broken = LevelSet::FromFolder(path, types).CheckAll();
    for (const std::string& message : broken) std::fprintf(stderr, "bricktide: %s\n", message.c_str());
    if (!broken.empty()) return 2;
    std::printf("%s: %d levels, all sound\n", path.string().c_str(), LevelManager::LevelCycle);
    return 0;
}

int Run(const Options& given) {
    // Levels may name templates of the game's own, wherever they lie themselves.
    try {
        engine::SetGameDataFolder(AssetDir());
    } catch (const UsageError&) {
        // No game data: a level given by path still plays, with its own templates.
    }
    if (given.bakeNavMesh) {
        BakeNavMeshes(given.level.empty() ? AssetDir() / "levels" : given.level, *given.bakeNavMesh);
        return 0;
    }
    if (given.checkLevels) return CheckLevels(given);
    Options options = given;
    // A replay is set up as the recorded run was: its seed, level and stored level number, and
    // a save of its own in memory, so it changes nothing of the player's.
    std::unique_ptr<Replayer> replayer;
    if (options.replay) {
        replayer = std::make_unique<Replayer>(*options.replay);
        options.seed = replayer->Header().seed;
        options.idleOpponents = replayer->Header().idleOpponents;
        if (!options.levelGiven) {
            const std::string recording = "recording " + options.replay->string();
            const std::optional<std::filesystem::path> recorded = replayer->RecordedLevel();
            if (!recorded)
                throw UsageError(recording + " was made on level " + replayer->Header().level +
                                 ", which lies outside the game's data; name its file with --level");
            options.level = *recorded;
            std::error_code error;
            if (!std::filesystem::exists(options.level, error))
                throw UsageError(recording + " was made on level " + replayer->Header().level + ", which is not at " +
                                 options.level.string() + "; name its file with --level");
        }
    }
    const engine::UserFolders folders = Folders(options);
    if (options.events) return PrintEvents(folders.data);
    engine::Services services = replayer ? engine::Services(engine::Database::InMemory())
                                         : engine::Services(engine::Database(folders.data), engine::Settings(folders.config));
    // A level the build baked reads the navigation mesh shipped with it (a replay too: the
    // bytes are the ones a build makes); any other level's is built once and kept in the
    // cache folder, so later runs need not build it.
    engine::SetShippedNavMeshFolder(ShippedNavMeshDir());
    if (!replayer) {
        MoveOldCache(folders);
        engine::SetNavMeshCacheFolder(folders.cache);
    }
    if (replayer) services.store.SetInt(LevelManager::LevelKey, replayer->Header().levelNumber);

    engine::ComponentTypes types;
    RegisterLevelTypes(types);
    // The level set is the data folder's, or one a recording of a whole run on a set names.
    std::error_code error;
    const bool playsSet = options.level.empty() || std::filesystem::is_directory(options.level, error);
    const std::filesystem::path setFolder = options.level.empty() ? AssetDir() / "levels" : options.level;
    const LevelSet levels = playsSet ? LevelSet::FromFolder(setFolder, types)
                                     : LevelSet::Single(engine::LoadSceneFile(options.level, types), options.level);
    if (options.levelNumber) services.store.SetInt(LevelManager::LevelKey, *options.levelNumber);
    if (options.tutorial) Tutorial::ShowAgain();
    // A damaged stored number picks level 1's file, as the level manager will play it.
    const int levelNumber = LevelManager::StoredLevel(services.store);
    const std::filesystem::path* set = playsSet ? &setFolder : nullptr;
    if (replayer) replayer->Check(IdentityOf(levels, levelNumber, set));
    std::unique_ptr<Recorder> recorder = OpenRecorder(options, folders, levels, levelNumber, set);
    Tape tape{recorder.get(), replayer.get()};

    int status = 0;
    try {
#if BRICKTIDE_WINDOW
        std::optional<LastRunLog> log;
        if (!options.headless) log.emplace(folders.state);
        status = options.headless ? RunHeadless(options, levels, services, tape)
                                  : RunWindowModule(options, levels, services, tape);
#else
        if (!options.headless) throw UsageError("this build has no window; run with --headless");
        status = RunHeadless(options, levels, services, tape);
#endif
    } catch (const engine::DataError&) {
        // A later level of the set that fails to load ends the run; what was stored stays.
        services.database.Flush(SaveRetry);
        throw;
    }
    // A save that could not be made during play is tried again now, after the result is out.
    services.database.Flush(SaveRetry);
    return status;
}

}  // namespace app
