#pragma once
#include <filesystem>

namespace engine {

// Where the game keeps what is the player's, by the XDG base directories:
//   data    $XDG_DATA_HOME/bricktide    (~/.local/share/bricktide)  the save
//   config  $XDG_CONFIG_HOME/bricktide  (~/.config/bricktide)       the settings
//   cache   $XDG_CACHE_HOME/bricktide   (~/.cache/bricktide)        navigation meshes
//   state   $XDG_STATE_HOME/bricktide   (~/.local/state/bricktide)  the last run's log
// An unset, empty or relative XDG value is ignored, as the XDG rules say. The home is $HOME, or
// the password database's when HOME is unset or relative. Nothing is created here.
struct UserFolders {
    std::filesystem::path data, config, cache, state;

    // Throws StorageError when there is no home to fall back on.
    static UserFolders FromEnvironment();
    // Everything in one folder (--data-dir, tests): the save and the settings in it, the cache
    // in its cache/, the log beside the save.
    static UserFolders InOne(const std::filesystem::path& dir);
};

}  // namespace engine
